# The browser build: `make web`, `make serve-web`, and its test.
# The toolchain and what the libraries' source builds need (scripts/web/build-deps.sh builds them
# into a per-user cache and prints where), then the fonts' cutter.
WEB_PACKAGES := emscripten nodejs dpkg-dev xz-utils patch cmake pkg-config autotools-dev make python3 python3-fonttools
