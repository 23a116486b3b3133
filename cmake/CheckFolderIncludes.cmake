# Fails when a file of src/LIBRARY/FOLDER includes a header of another folder of the library that the pattern ALLOWED
# does not match. The library's root stands outside the folders, and every folder may include it.
file(GLOB_RECURSE files ${SOURCES}/${LIBRARY}/${FOLDER}/*.cpp ${SOURCES}/${LIBRARY}/${FOLDER}/*.h)
foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"${LIBRARY}/[^\"/]+/")
    list(FILTER includes EXCLUDE REGEX "^#include \"${LIBRARY}/(${FOLDER}|${ALLOWED})/")
    if(includes)
        message(SEND_ERROR "${file} uses a folder of ${LIBRARY} that it may not (see src/CMakeLists.txt): ${includes}")
    endif()
endforeach()
