# Fails when a file below FOLDER includes a header from a folder that the pattern ALLOWED does not match.
file(GLOB_RECURSE files ${FOLDER}/*.cpp ${FOLDER}/*.h)
foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"[^\"]*/")
    list(FILTER includes EXCLUDE REGEX "^#include \"(${ALLOWED})/")
    if(includes)
        message(SEND_ERROR "${file} uses a folder that it may not (see src/CMakeLists.txt): ${includes}")
    endif()
endforeach()
