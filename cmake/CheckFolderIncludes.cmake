# Fails when a file of src/LIBRARY/FOLDER includes a header of the library that is neither in its own folder nor in one
# that the pattern ALLOWED matches. The library's root is above every folder, so no folder includes a header of it.
file(GLOB_RECURSE files ${SOURCES}/${LIBRARY}/${FOLDER}/*.cpp ${SOURCES}/${LIBRARY}/${FOLDER}/*.h)
foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"${LIBRARY}/")
    list(FILTER includes EXCLUDE REGEX "^#include \"${LIBRARY}/(${FOLDER}|${ALLOWED})/")
    if(includes)
        message(SEND_ERROR "${file} includes a header of ${LIBRARY} above its own layer (see src/CMakeLists.txt): ${includes}")
    endif()
endforeach()
