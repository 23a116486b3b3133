# Makes OUTPUT/Tovicut.app, a relocatable installation of the build tree BUILD, and the archive of it that an update
# feed offers. src/update/bundle.cpp relies on this layout.
set(bundle ${OUTPUT}/Tovicut.app)
file(REMOVE_RECURSE ${bundle})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${bundle}/Contents --strip
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf Tovicut.zip --format=zip Tovicut.app
    WORKING_DIRECTORY ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)

file(MD5 ${OUTPUT}/Tovicut.zip signature)
string(TOUPPER ${signature} signature)
message(STATUS "Made ${OUTPUT}/Tovicut.zip. Its signature for the feed is ${signature}")
