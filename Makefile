# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make play` and `make test`.
# One package list per purpose. The game: what builds it (music and icons render at build time) and
# the fonts it draws with.
PLAY_PACKAGES := build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev libunibreak-dev \
                 nlohmann-json3-dev libvorbis-dev fluidsynth timgm6mb-soundfont vorbis-tools python3 librsvg2-bin \
                 fonts-noto-color-emoji fonts-noto-cjk fonts-dejavu-core
# The tests: clang with its runtime (libFuzzer, sanitizers) builds the fuzzers; valgrind runs memcheck;
# mandoc, groff and man-db check the manual page (tools/dist/check.py).
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool clang libclang-rt-14-dev valgrind clang-format \
                 mandoc groff-base man-db
# The Debian package (make deb), and what checks it and the desktop files (tools/package/check.sh,
# tools/dist/check.py).
DEB_PACKAGES := debhelper dpkg-dev fakeroot
DEB_CHECK_PACKAGES := lintian appstream desktop-file-utils
PACKAGES := $(PLAY_PACKAGES) $(TEST_PACKAGES) $(DEB_PACKAGES) $(DEB_CHECK_PACKAGES)
JOBS ?= $(shell nproc)
CMAKE ?= cmake

# The long runs (tests/SoakTest.cpp, tests/SolvabilityTest.cpp) sized per build: the release
# build plays long, the sanitizer build, many times slower, a sample.
LONG_RELEASE := KAKERA_SOAK_SEEDS=8 KAKERA_SOAK_STEPS=20000 KAKERA_SOLVE_EVERY=2 KAKERA_SOLVE_SOAK=120
LONG_SANITIZE := KAKERA_SOAK_SEEDS=2 KAKERA_SOAK_STEPS=2000 KAKERA_SOLVE_EVERY=150 KAKERA_SOLVE_SOAK=2
FUZZ_SECONDS ?= 20
FUZZERS := SaveReaderFuzz:save SceneLoaderFuzz:scene ScriptParserFuzz:script

.PHONY: deps deps-play game deb test-package uninstall build debug sanitize play test format format-check test-release test-sanitize test-nowindow fuzz-build test-fuzz memcheck bench fuzz clean screenshots install sounds

deps:
	@./scripts/install-deps.sh $(PACKAGES)

deps-play:
	@./scripts/install-deps.sh $(PLAY_PACKAGES)

# The game alone, for playing and installing: no tests, no benchmarks, no GoogleTest.
PREFIX ?= /usr/local
game: deps-play
	$(CMAKE) -S . -B build/game -DCMAKE_BUILD_TYPE=Release -DKAKERA_TESTS=OFF -DKAKERA_BENCH=OFF \
	  -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	$(CMAKE) --build build/game -j$(JOBS)

build: deps
	$(CMAKE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build/release -j$(JOBS)

debug: deps
	$(CMAKE) -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug
	$(CMAKE) --build build/debug -j$(JOBS)

sanitize: deps
	$(CMAKE) -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKAKERA_SANITIZE=ON -DKAKERA_BENCH=OFF
	$(CMAKE) --build build/asan -j$(JOBS)

play: game
	./build/game/kakera

# The long tests run apart so that their counts show in the log.
LONG_TESTS := Soak.*:Solvability.*
define run-long
	cd $(1) && $(2) ./kakera_tests --gtest_filter='$(LONG_TESTS)' >long-tests.log 2>&1 || { cat long-tests.log; exit 1; }
	@grep -E '^(soak|solvability)' $(1)/long-tests.log
endef

test-release: build
	cd build/release && ctest --output-on-failure -j$(JOBS) -E '^(Soak|Solvability)\.'
	$(call run-long,build/release,$(LONG_RELEASE))

test-sanitize: sanitize
	cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j$(JOBS) -E '^(Soak|Solvability)\.'
	$(call run-long,build/asan,$(LONG_SANITIZE) ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1)

# The build without a window (no SDL at all) must keep compiling and play a whole game.
test-nowindow: deps
	$(CMAKE) -S . -B build/nowindow -DCMAKE_BUILD_TYPE=Release -DKAKERA_WINDOW=OFF -DKAKERA_BENCH=OFF
	$(CMAKE) --build build/nowindow -j$(JOBS) --target kakera
	rm -rf build/nowindow/save
	./build/nowindow/kakera --headless --strict --script tests/scripts/perfect_ending.script --save-dir build/nowindow/save
	@echo "nowindow: built without SDL, perfect_ending.script plays"

# The C++ sources follow .clang-format; `make format` rewrites them, the check only reports.
FORMATTED = git ls-files '*.cpp' '*.h' | grep -v -e '^fuzz/corpus/' -e '^third_party/'
format:
	$(FORMATTED) | xargs clang-format -i
format-check: deps
	$(FORMATTED) | xargs clang-format --dry-run -Werror
	@echo "format: every C++ source follows .clang-format"

test: format-check test-release test-sanitize test-nowindow test-fuzz memcheck test-package test-web

# build/deb/kakera_<version>_<arch>.deb, built from a copy of the tree (tools/package/build-deb.sh).
deb: deps-play
	@./scripts/install-deps.sh $(DEB_PACKAGES)
	JOBS=$(JOBS) ./tools/package/build-deb.sh build/deb

# The package's files, fields, lintian, desktop entry, metainfo and a run from its unpacked files.
test-package: deps deb
	./tools/package/check.sh build/deb

# Each fuzzer replays its kept crash cases (fuzz/regressions/NAME/), then runs for FUZZ_SECONDS
# from the seed corpus; new inputs go to build/fuzz/corpus/, the repository's corpus stays small.
fuzz-build: deps
	$(CMAKE) -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DKAKERA_FUZZ=ON \
	  -DKAKERA_WINDOW=OFF -DKAKERA_BENCH=OFF
	$(CMAKE) --build build/fuzz -j$(JOBS) --target $(foreach f,$(FUZZERS),$(firstword $(subst :, ,$(f))))

test-fuzz: fuzz-build
	@set -e; for pair in $(FUZZERS); do \
	  f=$${pair%%:*}; c=$${pair##*:}; dict=; [ -f fuzz/$$c.dict ] && dict=-dict=fuzz/$$c.dict; \
	  mkdir -p build/fuzz/corpus/$$c build/fuzz/artifacts; \
	  if ls fuzz/regressions/$$c/* >/dev/null 2>&1; then \
	    ./build/fuzz/$$f -artifact_prefix=build/fuzz/artifacts/ fuzz/regressions/$$c/* >build/fuzz/$$f.regress.log 2>&1 \
	      || { cat build/fuzz/$$f.regress.log; exit 1; }; \
	    echo "fuzz $$f: $$(ls fuzz/regressions/$$c | wc -l) kept crash cases pass"; \
	  fi; \
	  ./build/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=build/fuzz/artifacts/ $$dict \
	    build/fuzz/corpus/$$c fuzz/corpus/$$c >build/fuzz/$$f.log 2>&1 || { tail -50 build/fuzz/$$f.log; exit 1; }; \
	  echo "fuzz $$f: $$(grep -o 'Done [0-9]* runs in [0-9]* second' build/fuzz/$$f.log | sed 's/Done \([0-9]*\) runs in \([0-9]*\).*/\1 executions in \2 s/'), no failure"; \
	done

fuzz: test-fuzz

# One whole game headless under valgrind: any leak or memory error fails.
memcheck: build
	rm -rf build/memcheck-save
	valgrind --quiet --leak-check=full --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1 \
	  ./build/release/kakera --headless --strict --script tests/scripts/perfect_ending.script --save-dir build/memcheck-save
	@echo "memcheck: perfect_ending.script under valgrind, no leaks, no errors"

# One table: the benchmarks, then launch, memory and idle CPU of the real window on a virtual display.
bench: build
	python3 tools/perf/table.py --build build/release

# docs/screenshots/<view>-<lang>.png, each from a script in docs/screenshots/scripts with a fresh save,
# contact-<lang>.png: every location, close-up and ending of the two whole-game scripts, and
# clues/<row>.png: the clue of each row of docs/clues.md, from the row's script.
SHOT_VIEWS := title room1 lock fragments roof ending perfect-ending
SHOT_LANGS := en ja
# Close-ups with their clues, reached from a new game (English).
CLUE_VIEWS := clue-fruit clue-painting clue-windows clue-blinds clue-blackboard
# A hint in the languages written with ideographs, each in its own face.
HINT_LANGS := ja zh-Hans zh-Hant
SHOT_SIZE ?= 540x960
# The game that draws them; another build's: make -o build screenshots SHOT_BIN=build/x/kakera
SHOT_BIN ?= ./build/release/kakera
# montage lays out the contact sheets
SHOT_PACKAGES := imagemagick
screenshots: build
	@./scripts/install-deps.sh $(SHOT_PACKAGES)
	@for lang in $(SHOT_LANGS); do \
	  python3 tools/shots/contact_sheet.py --bin $(SHOT_BIN) --lang $$lang --out docs/screenshots/contact-$$lang.png; \
	done
	@set -e; tmp=$$(mktemp -d); trap 'rm -rf "$$tmp"' EXIT; \
	for lang in $(SHOT_LANGS); do for view in $(SHOT_VIEWS); do \
	  rm -rf "$$tmp/save"; \
	  $(SHOT_BIN) --screenshot docs/screenshots/$$view-$$lang.png --screenshot-size $(SHOT_SIZE) \
	    --save-dir "$$tmp/save" --system-language $$lang --script docs/screenshots/scripts/$$view.script; \
	  echo "docs/screenshots/$$view-$$lang.png"; \
	done; done; \
	for clue in $(CLUE_VIEWS); do \
	  rm -rf "$$tmp/save"; \
	  $(SHOT_BIN) --screenshot docs/screenshots/$$clue.png --screenshot-size $(SHOT_SIZE) \
	    --save-dir "$$tmp/save" --start-scene GameScene --script docs/screenshots/scripts/$$clue.script; \
	  echo "docs/screenshots/$$clue.png"; \
	done; \
	for script in docs/screenshots/clues/*.script; do \
	  rm -rf "$$tmp/save"; \
	  $(SHOT_BIN) --screenshot $${script%.script}.png --screenshot-size 360x640 \
	    --save-dir "$$tmp/save" --start-scene GameScene --script $$script; \
	done; echo "docs/screenshots/clues/*.png"; \
	for lang in $(HINT_LANGS); do \
	  rm -rf "$$tmp/save"; \
	  $(SHOT_BIN) --screenshot docs/screenshots/hint-$$lang.png --screenshot-size $(SHOT_SIZE) \
	    --save-dir "$$tmp/save" --system-language $$lang --script docs/screenshots/scripts/hint.script; \
	  echo "docs/screenshots/hint-$$lang.png"; \
	done

# data/sounds/*.ogg from tools/sounds/effects.tsv (committed), then the music of the release build.
sounds:
	python3 tools/sounds/sfx.py
	@if [ -d build/release ]; then $(CMAKE) --build build/release --target music; fi

# PREFIX=/usr/local by default; DESTDIR stages the whole tree elsewhere. uninstall removes what
# install put in place (build/game/install_manifest.txt and the folders it created), nothing else.
install: game
	DESTDIR="$(DESTDIR)" CMAKE=$(CMAKE) ./tools/package/install.sh build/game "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" ./tools/package/uninstall.sh build/game

clean:
	rm -rf build

# The browser build lives in its own file.
include mk/web.mk
