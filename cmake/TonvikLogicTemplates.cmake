# tonvik_logic_templates(<target>): the Logic Pro project data templates and donors that the Logic
# encoder edits, written at build time by tools/logic-templates and embedded as
# TonvikBinary::Logic*_bin (header LogicTemplateData.h). The generator uses only the standard
# library, so fuzz builds make the templates too.
function(tonvik_logic_templates target)
    add_executable(tonvik-logic-templates ${PROJECT_SOURCE_DIR}/tools/logic-templates/tonvik-logic-templates.cpp)
    target_link_libraries(tonvik-logic-templates PRIVATE tonvik_options)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/logic-templates)
    file(MAKE_DIRECTORY ${dir})
    add_custom_command(OUTPUT ${dir}/LogicTemplateData.cpp ${dir}/LogicTemplateData.h
                       COMMAND tonvik-logic-templates ${dir}
                       DEPENDS tonvik-logic-templates
                       COMMENT "Writing the Logic Pro templates" VERBATIM)
    add_library(${target} STATIC ${dir}/LogicTemplateData.cpp ${dir}/LogicTemplateData.h)
    target_include_directories(${target} PUBLIC ${dir})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
