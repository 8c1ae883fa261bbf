# The two commands of the README: `make play` and `make test`.
PACKAGES := build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev \
            libsdl2-image-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev \
            fonts-noto-color-emoji fonts-noto-cjk xvfb xauth python3
JOBS ?= $(shell nproc)
CMAKE ?= cmake

.PHONY: deps build debug sanitize play test test-release test-sanitize bench fuzz clean screenshots install

deps:
	@./scripts/install-deps.sh $(PACKAGES)

build: deps
	$(CMAKE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build/release -j$(JOBS)

debug: deps
	$(CMAKE) -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug
	$(CMAKE) --build build/debug -j$(JOBS)

sanitize: deps
	$(CMAKE) -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKAKERA_SANITIZE=ON -DKAKERA_BENCH=OFF
	$(CMAKE) --build build/asan -j$(JOBS)

play: build
	./build/release/kakera

test-release: build
	cd build/release && ctest --output-on-failure -j$(JOBS)

test-sanitize: sanitize
	cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

test: test-release test-sanitize

fuzz: deps
	$(CMAKE) -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DKAKERA_FUZZ=ON \
	  -DKAKERA_WINDOW=OFF -DKAKERA_BENCH=OFF
	$(CMAKE) --build build/fuzz -j$(JOBS) --target SaveReaderFuzz SceneLoaderFuzz
	./build/fuzz/SaveReaderFuzz -max_total_time=60 -dict=fuzz/save.dict fuzz/corpus/save
	./build/fuzz/SceneLoaderFuzz -max_total_time=60 fuzz/corpus/scene

# One table: the benchmarks, then launch, memory and idle CPU of the real window on a virtual display.
bench: build
	python3 tools/perf/table.py --build build/release

# docs/screenshots/<view>-<lang>.png, each from a script in docs/screenshots/scripts with a fresh save.
SHOT_VIEWS := title room1 lock fragments roof ending perfect-ending
SHOT_LANGS := en ja
# Close-ups with their clues, reached from a new game (English).
CLUE_VIEWS := clue-fruit clue-painting clue-windows clue-blinds clue-blackboard
SHOT_SIZE ?= 540x960
screenshots: build
	@set -e; tmp=$$(mktemp -d); trap 'rm -rf "$$tmp"' EXIT; \
	for lang in $(SHOT_LANGS); do for view in $(SHOT_VIEWS); do \
	  rm -rf "$$tmp/save"; \
	  ./build/release/kakera --screenshot docs/screenshots/$$view-$$lang.png --screenshot-size $(SHOT_SIZE) \
	    --save-dir "$$tmp/save" --system-language $$lang --script docs/screenshots/scripts/$$view.script; \
	  echo "docs/screenshots/$$view-$$lang.png"; \
	done; done; \
	for clue in $(CLUE_VIEWS); do \
	  rm -rf "$$tmp/save"; \
	  ./build/release/kakera --screenshot docs/screenshots/$$clue.png --screenshot-size $(SHOT_SIZE) \
	    --save-dir "$$tmp/save" --start-scene GameScene --script docs/screenshots/scripts/$$clue.script; \
	  echo "docs/screenshots/$$clue.png"; \
	done

# PREFIX=/usr/local by default; DESTDIR stages the whole tree elsewhere.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" $(CMAKE) --install build/release --prefix "$(PREFIX)"

clean:
	rm -rf build
