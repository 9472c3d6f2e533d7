# DORMAK: `make run` builds and plays, `make test` builds and passes the tests.
BUILD      ?= build
SAN_BUILD  ?= build-asan
FUZZ_BUILD ?= build-fuzz
PREFIX     ?= /usr/local
DESTDIR    ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: all run build test test-asan install bench screens fuzz deps clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/dormak

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UBSan.
test-asan: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORMAK_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	cmake --build $(BUILD) --target benches -j $(JOBS)
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done

# Every distinct screen of the game, for proofreading, in build/screens.txt;
# screens-update writes them into the golden file the tests compare with,
# and shows what changed there.
GOLDEN_SCREENS := tests/golden/screens.txt
.PHONY: screens-update
screens: build
	DORMAK_SCREENS=$(abspath $(BUILD))/screens.txt ./$(BUILD)/dormak_tests --gtest_filter='GoldenScreens.*'
	@echo "written: $(BUILD)/screens.txt"

screens-update: build
	DORMAK_SCREENS=$(abspath $(GOLDEN_SCREENS)) ./$(BUILD)/dormak_tests --gtest_filter='GoldenScreens.*'
	@git diff --stat -- $(GOLDEN_SCREENS) 2>/dev/null || true

# Random key streams through the whole game (libFuzzer, clang).
fuzz:
	@scripts/install-deps fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORMAK_FUZZ=ON -DDORMAK_TESTS=OFF
	cmake --build $(FUZZ_BUILD) --target dormak_fuzz dormak_fuzz_seeds -j $(JOBS)
	./$(FUZZ_BUILD)/dormak_fuzz_seeds $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/dormak_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 $(FUZZ_BUILD)/corpus

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD) $(WEB_BUILD) $(WEB_CMAKE)

# The Debian package from the Release build: $(BUILD)/package/dormak_<version>_<arch>.deb.
# scripts/check-package builds it and checks it (lintian and the rest).
.PHONY: package
package: build
	@scripts/install-deps package
	cd $(BUILD) && cpack -G DEB

# The speaker's threads under ThreadSanitizer: only the speaker and its tests
# are built (build-tsan/).
TSAN_BUILD ?= build-tsan
.PHONY: test-tsan
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORMAK_TSAN=ON -DDORMAK_TESTS=OFF
	cmake --build $(TSAN_BUILD) --target dormak_speaker_tests -j $(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# ---- the game in the browser ----
# `make web` builds the static page into build-web/ (Debian's emscripten);
# `make web-test` plays it in headless chromium and measures its figures.
WEB_BUILD ?= build-web
WEB_CMAKE ?= build-web-cmake
.PHONY: web web-test

web:
	@scripts/install-deps web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_CMAKE) -DDORMAK_SITE_DIR=$(abspath $(WEB_BUILD))
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_CMAKE) -j $(JOBS)

web-test: web
	node --no-experimental-fetch $(WEB_CMAKE)/web_machine_test.js
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tests/web && DORMAK_SITE=$(abspath $(WEB_BUILD)) node --test keys.test.js speaker.test.js page.test.js
	cd tests/web && DORMAK_SITE=$(abspath $(WEB_BUILD)) node figures.js
