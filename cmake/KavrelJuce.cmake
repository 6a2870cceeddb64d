# JUCE's modules are compiled once, here, into one static library that every
# other target links. All JUCE configuration flags live in this file only.

# JUCE's recommended configuration flags, without their "-g", which would
# override the debug information level of CMAKE_CXX_FLAGS_DEBUG.
add_library(kavrel_config_flags INTERFACE)
target_compile_options(kavrel_config_flags INTERFACE $<$<CONFIG:Debug>:-O0> $<$<CONFIG:Release>:-O3>)

add_library(kavrel_juce STATIC)

target_link_libraries(kavrel_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_cryptography
    PUBLIC
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        # HTTPS downloads go through libcurl, which verifies the peer and host.
        juce::pkgconfig_JUCE_CURL_LINUX_DEPS
        kavrel_config_flags
        juce::juce_recommended_warning_flags)

target_compile_definitions(kavrel_juce
    PUBLIC
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_USE_DARK_SPLASH_SCREEN=1
        JUCE_REPORT_APP_USAGE=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Consumers see the module headers and the same definitions, but never compile
# the module sources themselves.
target_compile_definitions(kavrel_juce INTERFACE $<TARGET_PROPERTY:kavrel_juce,COMPILE_DEFINITIONS>)
# The module headers are system headers to us: their warnings would bury ours.
target_include_directories(kavrel_juce SYSTEM INTERFACE $<TARGET_PROPERTY:kavrel_juce,INCLUDE_DIRECTORIES>)

# The sanitizer build checks JUCE's modules with AddressSanitizer only: UBSan's
# checks of the framework's own arithmetic and casts more than doubled the
# compile of its largest modules, the longest steps of the build. The core
# module (strings, containers, the XML reader) is optimised there as well: the
# model tests spent half their time in it. The fuzz build keeps both checks on
# the framework too.
if(KAVREL_SANITIZE AND NOT KAVREL_FUZZ)
    target_compile_options(kavrel_juce PRIVATE -fno-sanitize=undefined)
    get_target_property(kavrel_juce_core_sources juce::juce_core INTERFACE_SOURCES)
    set_source_files_properties(${kavrel_juce_core_sources} PROPERTIES COMPILE_OPTIONS -O1)
endif()

set_target_properties(kavrel_juce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# The headers every one of our targets includes; precompiled once for the libraries.
set(KAVREL_JUCE_PCH
    <juce_core/juce_core.h>
    <juce_events/juce_events.h>
    <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h>
    <juce_cryptography/juce_cryptography.h>)
