# The sources and headers of a folder, subfolders included.
function(tovicut_sources result folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER files EXCLUDE REGEX "/app/main\\.cpp$")
    set(${result} ${files} PARENT_SCOPE)
endfunction()

# A target that only precompiles headers, for others to reuse. Parsing Qt is most of the cost of a source file.
function(tovicut_precompiled_headers name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINKS")
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "// A target needs a source.\n")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

# Makes the library tovicut_<folder> from src/<folder>. It may include and link only the folders named after USES and
# those that they use; anything else fails the build.
function(tovicut_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LINKS")
    set(target tovicut_${folder})
    tovicut_sources(sources ${PROJECT_SOURCE_DIR}/src/${folder})
    add_library(${target} STATIC ${sources} ${CMAKE_BINARY_DIR}/empty.cpp)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${arg_LINKS})

    set(visible ${folder})
    foreach(used IN LISTS arg_USES)
        target_link_libraries(${target} PUBLIC tovicut_${used})
        get_target_property(visibleToUsed tovicut_${used} TOVICUT_VISIBLE_FOLDERS)
        list(APPEND visible ${visibleToUsed})
    endforeach()
    list(REMOVE_DUPLICATES visible)
    set_target_properties(${target} PROPERTIES TOVICUT_VISIBLE_FOLDERS "${visible}")

    if("controls" IN_LIST visible)
        target_precompile_headers(${target} REUSE_FROM widget_headers)
    else()
        target_precompile_headers(${target} REUSE_FROM core_headers)
    endif()

    list(JOIN visible "|" allowed)
    add_custom_command(TARGET ${target} PRE_LINK VERBATIM
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${PROJECT_SOURCE_DIR}/src/${folder} -DALLOWED=${allowed}
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
endfunction()

# Makes the folders inside a library layers of their own: a folder includes only its own and the folders of the layers
# before its own. The library's root is the top layer, which may include them all and which none of them includes. Each
# argument after the library is a layer, its folders separated by spaces, and every folder of the library is in one;
# anything else fails the build.
function(tovicut_folder_layers library)
    string(REPLACE " " ";" layered "${ARGN}")
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/src/${library}
         ${PROJECT_SOURCE_DIR}/src/${library}/*)
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${library}/${entry} AND NOT entry IN_LIST layered)
            message(FATAL_ERROR "src/${library}/${entry} is in no layer of ${library} (see src/CMakeLists.txt)")
        endif()
    endforeach()

    set(below "")
    foreach(layer IN LISTS ARGN)
        string(REPLACE " " ";" folders "${layer}")
        list(JOIN below "|" allowed)
        foreach(folder IN LISTS folders)
            set(reached "${library}/(${folder}|${allowed})")
            add_custom_command(TARGET tovicut_${library} PRE_LINK VERBATIM
                COMMAND ${CMAKE_COMMAND} -DFOLDER=${PROJECT_SOURCE_DIR}/src/${library}/${folder} -DWITHIN=${library}
                        -DALLOWED=${reached} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
        endforeach()
        list(APPEND below ${folders})
    endforeach()
endfunction()
