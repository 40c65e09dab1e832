find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(POLYCLIPPING IMPORTED_TARGET polyclipping)
# Animated WebP export of time-lapses; without it they are written as PNG frames.
pkg_check_modules(WEBPMUX IMPORTED_TARGET libwebpmux libwebpdemux)
find_package(nlohmann_json 3.10 REQUIRED)
# Civil dates and hours in the device's time zone (the reminder schedule); reads the
# system's /usr/share/zoneinfo, no download.
find_package(date REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
