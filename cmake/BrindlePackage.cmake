# The Debian package: "cpack -G DEB" in the build folder makes brindle_<version>_<arch>.deb from
# what "cmake --install" installs, under /usr, with the library dependencies that dpkg-shlibdeps
# finds in the programs.
set(CPACK_PACKAGE_NAME brindle)
set(CPACK_PACKAGE_VENDOR "Harrowgate Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_CONTACT "Harrowgate Software <brindle@harrowgate.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.harrowgate.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "join WAV recordings into one WAV file")
# Lines of at most 80 characters, as Debian shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Brindle joins 16-bit PCM WAV recordings into one WAV file, byte for byte."
    "Open the recordings, put them in order, listen to them through a sound"
    "output, and save them joined, with 0 to 10 seconds of silence between tracks."
    ""
    "The command-line joiner brindle-join joins files with the same rules,"
    "without a window; brindle-split takes a recording apart at its markers, a"
    "CUE sheet or set times, each piece exact to the sample.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# A stripped installation (the package's, "cmake --install --strip") also loses the compilers'
# .comment section, as Debian's dh_strip removes it.
install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
    foreach(program $<TARGET_FILE_NAME:brindle> $<TARGET_FILE_NAME:brindle-join>
            $<TARGET_FILE_NAME:brindle-split>)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plugins are loaded at run time, so dpkg-shlibdeps cannot see them: the SVG icon engine is
# needed. Brindle plays through ALSA; on a desktop the sound server owns the card, so ALSA's
# default device must lead to it: pipewire-alsa does that for PipeWire (Debian 12's GNOME), and
# libasound2-plugins (its pulse device) for PulseAudio, which depends on it and so already has
# it. apt takes the first of the two only when neither is installed, so a desktop gets nothing
# new, and a bare system gets PipeWire's small bridge rather than libasound2-plugins' FFmpeg,
# video codecs and GPU drivers. Without qt6-wayland the window runs through XWayland, which
# every Debian 12 Wayland session has; its Qt Quick and compositor libraries are only offered.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-alsa | libasound2-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
