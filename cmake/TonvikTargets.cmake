# Our own code is held to warnings; JUCE's is not (g++ 12 warns falsely inside it).
add_library(tonvik_options INTERFACE)
target_compile_options(tonvik_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# A warning of g++, the compiler of the build and the tests, fails the build of our code. The
# fuzz build's clang is not held to it: its own warnings must not stop a fuzz run.
option(TONVIK_WERROR "Treat warnings in our own code as errors (g++)" ON)
if(TONVIK_WERROR AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tonvik_options INTERFACE -Werror)
endif()
# g++ 12 reports overlapping copies inside libstdc++ wherever a text literal goes in front of a
# std::string ("x" + text): a false alarm of that compiler, raised in the library's own code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(tonvik_options INTERFACE -Wno-restrict)
endif()
target_compile_definitions(tonvik_options INTERFACE _GLIBCXX_ASSERTIONS
    TONVIK_VERSION_TEXT="${PROJECT_VERSION}")
target_include_directories(tonvik_options INTERFACE ${PROJECT_SOURCE_DIR}/Source)

# tonvik_library(<target> <folder> [RECURSE] [EXCLUDE file...] [ALSO folder...])
# One static library per source folder (with the folders ALSO names beside it); the files
# are found by glob so that a new file needs no edit here.
function(tonvik_library target folder)
    cmake_parse_arguments(ARG "RECURSE" "" "EXCLUDE;ALSO" ${ARGN})
    set(dir ${PROJECT_SOURCE_DIR}/${folder})
    set(sources "")
    foreach(each ${folder} ${ARG_ALSO})
        set(eachDir ${PROJECT_SOURCE_DIR}/${each})
        if(ARG_RECURSE)
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${eachDir}/*.cpp ${eachDir}/*.c ${eachDir}/*.h)
        else()
            file(GLOB found CONFIGURE_DEPENDS ${eachDir}/*.cpp ${eachDir}/*.c ${eachDir}/*.h)
        endif()
        list(APPEND sources ${found})
    endforeach()
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${dir}/${excluded})
    endforeach()
    list(LENGTH sources count)
    if(count EQUAL 0)
        # A folder without code yet still gets a target so that others can link it.
        set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC tonvik_options)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# Build facts for the version text; only the files that include the header see them change.
# Written at every build, not only when CMake configures, so the revision follows each commit.
set(TONVIK_BUILD_INFO ${PROJECT_BINARY_DIR}/generated/TonvikBuildInfo.h)
add_custom_target(tonvik_build_info
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${TONVIK_BUILD_INFO}
            -DPROJECT_VERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/TonvikBuildInfo.cmake
    BYPRODUCTS ${TONVIK_BUILD_INFO}
    COMMENT "Build facts" VERBATIM)
add_dependencies(tonvik_options tonvik_build_info)
target_include_directories(tonvik_options INTERFACE ${PROJECT_BINARY_DIR}/generated)

# tonvik_resources(<target>): the translation files and the resources, embedded with
# JUCE's binary-data tool (namespace TonvikBinary, header TonvikBinaryData.h).
function(tonvik_resources target)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/Localization/*.txt ${PROJECT_SOURCE_DIR}/Resources/*)
    list(FILTER files EXCLUDE REGEX "/README\\.md$")
    if(files)
        juce_add_binary_data(${target} NAMESPACE TonvikBinary HEADER_NAME TonvikBinaryData.h SOURCES ${files})
        # JUCE's rule watches only its list of file names: an edited translation would stay stale.
        add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode/BinaryData1.cpp"
                           APPEND DEPENDS ${files})
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
        add_library(${target} INTERFACE)
    endif()
endfunction()

# tonvik_generated_templates(<target> <name> <data> <comment> [LIBS ...]): template files that
# tools/<name>/tonvik-<name>.cpp writes at build time as <data>.h and <data>.cpp (see
# tools/embedded-templates.h), compiled into <target>. They are made here rather than by
# tonvik_resources because JUCE's embedding wants its files to exist when CMake configures.
function(tonvik_generated_templates target name data comment)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(tonvik-${name} ${PROJECT_SOURCE_DIR}/tools/${name}/tonvik-${name}.cpp)
    target_link_libraries(tonvik-${name} PRIVATE tonvik_options ${ARG_LIBS})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
    file(MAKE_DIRECTORY ${dir})
    add_custom_command(OUTPUT ${dir}/${data}.cpp ${dir}/${data}.h
                       COMMAND tonvik-${name} ${dir}
                       DEPENDS tonvik-${name}
                       COMMENT "${comment}" VERBATIM)
    add_library(${target} STATIC ${dir}/${data}.cpp ${dir}/${data}.h)
    target_include_directories(${target} PUBLIC ${dir})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# tonvik_fl_templates(<target>): the FL Studio template projects of the FL Studio encoder,
# embedded as TonvikBinary::FlStudio*_bin (header FlStudioTemplateData.h).
function(tonvik_fl_templates target)
    tonvik_generated_templates(${target} fl-templates FlStudioTemplateData "Writing the FL Studio templates"
                               LIBS tonvik_encoders)
endfunction()

# tonvik_logic_templates(<target>): the Logic Pro project data templates and donors that the Logic
# encoder edits, embedded as TonvikBinary::Logic*_bin (header LogicTemplateData.h). The generator
# uses only the standard library, so fuzz builds make the templates too.
function(tonvik_logic_templates target)
    tonvik_generated_templates(${target} logic-templates LogicTemplateData "Writing the Logic Pro templates")
endfunction()
