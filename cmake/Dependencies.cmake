# Every dependency comes from Debian's packages (see scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(RUBBERBAND REQUIRED IMPORTED_TARGET rubberband)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
# The Logic export decodes CAF files, which the framework does not read.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# A copied plugin picture is served on the X11 clipboard, which the framework offers for text only.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# JUCE 7 from Debian: compiled once into one static library that every program and test links.
find_package(JUCE CONFIG REQUIRED)
pkg_check_modules(JUCE_SYS REQUIRED IMPORTED_TARGET
    flac vorbisenc vorbisfile vorbis ogg libpng libjpeg zlib libcurl alsa freetype2 fontconfig)
# The picture helper reads its editor window from the X server itself.
pkg_check_modules(XCOMPOSITE REQUIRED IMPORTED_TARGET x11 xcomposite)

add_library(juce_bundle STATIC)
target_link_libraries(juce_bundle
    PRIVATE juce::juce_core juce::juce_events juce::juce_data_structures juce::juce_graphics
            juce::juce_gui_basics juce::juce_gui_extra juce::juce_audio_basics juce::juce_audio_devices
            juce::juce_audio_formats juce::juce_audio_processors juce::juce_audio_utils juce::juce_dsp
            juce::juce_cryptography
    PUBLIC  PkgConfig::JUCE_SYS juce::juce_recommended_config_flags Threads::Threads)
target_compile_definitions(juce_bundle
    PUBLIC JUCE_STANDALONE_APPLICATION=1 JUCE_DISPLAY_SPLASH_SCREEN=0 JUCE_USE_CURL=1 JUCE_WEB_BROWSER=0
           JUCE_USE_FLAC=1 JUCE_USE_OGGVORBIS=1 JUCE_USE_MP3AUDIOFORMAT=1
           JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_AU=0 JUCE_PLUGINHOST_LADSPA=0 JUCE_PLUGINHOST_LV2=0
           JUCE_ALSA=1 JUCE_JACK=0 JUCE_MODAL_LOOPS_PERMITTED=1
           JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    INTERFACE $<TARGET_PROPERTY:juce_bundle,COMPILE_DEFINITIONS>)
target_include_directories(juce_bundle SYSTEM INTERFACE $<TARGET_PROPERTY:juce_bundle,INCLUDE_DIRECTORIES>)
set_target_properties(juce_bundle PROPERTIES POSITION_INDEPENDENT_CODE ON)
# Only the web requests use libcurl; loaded when first needed, it no longer costs every program
# (and every command-line read) the start-up of its two dozen libraries.
# JUCE's curl code asks for a length by the name libcurl 7.55 deprecated.
set_source_files_properties(${JUCE_MODULES_DIR}/juce_core/juce_core.cpp
    PROPERTIES COMPILE_DEFINITIONS JUCE_LOAD_CURL_SYMBOLS_LAZILY=1 COMPILE_OPTIONS -Wno-deprecated-declarations)
