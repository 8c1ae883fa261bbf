# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build: `make web`, `make serve-web`, and its test.
# The toolchain and what the libraries' source builds need (scripts/web/build-deps.sh builds them
# into a per-user cache and prints where), then the fonts' cutter.
WEB_PACKAGES := emscripten nodejs dpkg-dev xz-utils patch cmake pkg-config autotools-dev make python3 python3-fonttools
# The browser test: Debian's chromium driven through chromium-driver by Selenium.
WEB_TEST_PACKAGES := chromium chromium-driver python3-selenium python3-pil
# Debian's own Python, where python3-fonttools and python3-selenium are.
WEB_PYTHON ?= /usr/bin/python3
WEB_PORT ?= 8000
# emscripten's JavaScript tools need Debian's node modules (node-acorn) on any node.
export NODE_PATH ?= /usr/share/nodejs

# The prefix of the WebAssembly libraries, and what a build against it needs in its environment.
define web-env
prefix=$$(./scripts/web/build-deps.sh | tail -n 1) && [ -f "$$prefix/env.sh" ] && . "$$prefix/env.sh"
endef
# nlohmann-json is headers only: the machine's copy, seen by the cross build apart from /usr/include
# (its times kept, so a second build compiles nothing again).
define web-json
mkdir -p $(1)/host/include $(1)/host/share/cmake && \
cp -rp /usr/include/nlohmann $(1)/host/include/ && cp -rp /usr/share/cmake/nlohmann_json $(1)/host/share/cmake/
endef
# One configure line for both web builds: $(1) the folder, $(2) the extra options.
# A build folder configured against another prefix (the libraries' recipes changed) starts
# afresh: CMake keeps the libraries it found in its cache.
define web-configure
{ [ ! -f $(1)/CMakeCache.txt ] || grep -q "$$prefix" $(1)/CMakeCache.txt || rm -rf $(1); } && \
$(call web-json,$(1)) && \
emcmake $(CMAKE) -S . -B $(1) -DCMAKE_BUILD_TYPE=Release -DKAKERA_WEB=ON -DKAKERA_TESTS=OFF -DKAKERA_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$$prefix" -DCMAKE_FIND_ROOT_PATH="$$prefix" -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH \
  -Dnlohmann_json_DIR=$(CURDIR)/$(1)/host/share/cmake/nlohmann_json -DKAKERA_WEB_PYTHON=$(WEB_PYTHON) $(2) >/dev/null
endef
# The native game the browser build is held against; another build's: make -o build test-web WEB_NATIVE=...
WEB_NATIVE ?= build/release/kakera

.PHONY: web-deps web web-headless serve-web test-web-deps test-web

web-deps:
	@./scripts/install-deps.sh $(WEB_PACKAGES)

# build/web/: the page, the game, its data package (data, music and the cut fonts).
web: web-deps
	@set -e; $(web-env); \
	$(call web-configure,build/web-cmake,); \
	$(CMAKE) --build build/web-cmake -j$(JOBS) --target kakera; \
	rm -rf build/web && mkdir -p build/web; \
	cp web/index.html build/web/; \
	cp build/web-cmake/kakera.js build/web-cmake/kakera.wasm build/web-cmake/kakera.data build/web/; \
	echo "web: build/web/ $$(du -sb build/web | cut -f1) bytes, kakera.wasm $$(stat -c %s build/web/kakera.wasm) bytes"

# The script runner without a window, under node on the real files.
web-headless: web-deps
	@set -e; $(web-env); \
	$(call web-configure,build/web-headless,-DKAKERA_WINDOW=OFF); \
	$(CMAKE) --build build/web-headless -j$(JOBS) --target kakera

serve-web: web
	@echo "serve-web: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends it)"
	$(WEB_PYTHON) -m http.server --bind 127.0.0.1 --directory build/web $(WEB_PORT)

test-web-deps:
	@./scripts/install-deps.sh $(WEB_TEST_PACKAGES)

# The browser build against the native one: a whole game's trace under node, then the page in
# headless chromium (title picture, taps, a save across a reload, a corrupt save kept aside).
test-web: test-web-deps web web-headless build
	$(WEB_PYTHON) -B tools/web/test_trace.py --node build/web-headless/kakera-headless.js \
	  --native $(WEB_NATIVE) --script tests/scripts/perfect_ending.script --work build/web-headless/trace
	$(WEB_PYTHON) -B tools/web/test_browser.py --site build/web --native $(WEB_NATIVE) \
	  --work build/web-test
