# JUCE's module targets hand their .cpp files to every target that links them, so two targets of
# ours that both link juce_core would compile it twice (and clash when linked together). Here each
# lower module compiles in exactly one static library of ours, and the targets above them skip
# those modules' sources.

# Modules that our own libraries compile; everything else compiles in the plug-in's shared code.
set(VASTREL_JUCE_LIBRARY_MODULES juce_core juce_audio_basics juce_audio_formats juce_dsp)

# A module's sources go into a target unless the target lists the module in its
# VASTREL_JUCE_PROVIDED property. Targets that do not set it (the hosting test, which builds JUCE
# with plug-in hosting on) compile what they link, as JUCE intends.
foreach(module IN LISTS VASTREL_JUCE_LIBRARY_MODULES)
    get_target_property(sources ${module} INTERFACE_SOURCES)
    set(guarded)
    foreach(source IN LISTS sources)
        list(APPEND guarded "$<$<NOT:$<IN_LIST:${module},$<TARGET_PROPERTY:VASTREL_JUCE_PROVIDED>>>:${source}>")
    endforeach()
    set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES "${guarded}")
endforeach()

# vastrel_add_juce_library(<name> MODULES <module>... [LINKS <library of this kind>...])
# A static library that compiles the given JUCE modules (on top of those of the libraries it
# links) and hands their headers and settings, not their sources, to whatever links it.
function(vastrel_add_juce_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MODULES;LINKS")
    add_library(${name} STATIC)
    vastrel_use_juce_libraries(${name} ${arg_LINKS})
    get_target_property(provided ${name} VASTREL_JUCE_PROVIDED)
    set(modules ${provided} ${arg_MODULES})
    set_target_properties(${name} PROPERTIES VASTREL_JUCE_MODULES "${modules}")

    list(TRANSFORM arg_MODULES PREPEND "juce::" OUTPUT_VARIABLE module_targets)
    target_link_libraries(${name} PRIVATE ${module_targets} PUBLIC ${arg_LINKS} VastrelJuceSettings)
    target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
endfunction()

# Marks the modules that the given JUCE libraries compile as provided for `target`, so that the
# JUCE modules it links itself do not compile them again.
function(vastrel_use_juce_libraries target)
    set(provided)
    foreach(library IN LISTS ARGN)
        get_target_property(modules ${library} VASTREL_JUCE_MODULES)
        list(APPEND provided ${modules})
    endforeach()
    list(REMOVE_DUPLICATES provided)
    set_target_properties(${target} PROPERTIES VASTREL_JUCE_PROVIDED "${provided}")
endfunction()
