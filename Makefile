# DORMAK: `make run` builds and plays, `make test` builds and passes the tests.
BUILD      ?= build
SAN_BUILD  ?= build-asan
FUZZ_BUILD ?= build-fuzz
PREFIX     ?= /usr/local
DESTDIR    ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: all run build test test-asan install uninstall bench screens fuzz deps clean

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

# The install writes what it put where into $(BUILD)/install-manifests/, and
# `make uninstall` with the same PREFIX and DESTDIR removes exactly that.
# Folders are created 0755 whatever the umask, as the package has them.
install: build
	umask 022; DESTDIR="$(DESTDIR)" packaging/install-files install $(BUILD) $(PREFIX)

uninstall:
	DESTDIR="$(DESTDIR)" packaging/install-files uninstall $(BUILD) $(PREFIX)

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
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD) $(WEB_CMAKE)

# The Debian package: $(PACKAGE_BUILD)/package/dormak_<version>_<arch>.deb, from
# a build folder of its own with Debian's hardening flags (dpkg-buildflags,
# hardening=+all; -O2 as Debian builds, NDEBUG as a Release build), no tests.
# SOURCE_DATE_EPOCH, when unset, is the last commit's date: two builds of one
# commit give the same bytes. The umask is 022 whatever the builder's: CPack
# packs the folders, its control files and the archive's members with the
# modes they have on disk, and an install() folder mode does not get past a
# umask of 077. scripts/check-package builds it and checks it.
PACKAGE_BUILD ?= build-package
.PHONY: package
package: deps
	@scripts/install-deps package
	@set -e; umask 022; \
	if [ -z "$${SOURCE_DATE_EPOCH:-}" ]; then \
	  SOURCE_DATE_EPOCH=$$(git log -1 --format=%ct 2>/dev/null || true); \
	fi; \
	if [ -n "$$SOURCE_DATE_EPOCH" ]; then export SOURCE_DATE_EPOCH; \
	else unset SOURCE_DATE_EPOCH; echo "make package: not a git clone, SOURCE_DATE_EPOCH unset: the package carries today's times" >&2; fi; \
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	set -x; \
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DDORMAK_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"; \
	cmake --build $(PACKAGE_BUILD) -j $(JOBS); \
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The speaker's threads under ThreadSanitizer: only the speaker and its tests
# are built (build-tsan/). The suppressions leave out reports from inside
# PulseAudio's client library, which is not built for ThreadSanitizer.
TSAN_BUILD ?= build-tsan
.PHONY: test-tsan
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORMAK_TSAN=ON -DDORMAK_TESTS=OFF
	cmake --build $(TSAN_BUILD) --target dormak_speaker_tests -j $(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 suppressions=$(abspath tests/speaker/tsan.supp)" ctest --output-on-failure -j $(JOBS)

# ---- the game in the browser ----
# `make web` builds the static page into build-web/ (Debian's emscripten), and
# the same game as one file, build-web/dormak.html; `make web-test` plays it in
# chromium, Firefox ESR and WebKitGTK; `make web-bench` measures its figures.
# `make web-deps` installs the test's npm packages (the only thing that comes
# from the npm registry) once: again only when package-lock.json changes.
WEB_BUILD ?= build-web
WEB_CMAKE ?= build-web-cmake
WEB_NODE_MODULES := tests/web/node_modules
.PHONY: web web-deps web-test web-bench

web:
	@scripts/install-deps web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_CMAKE) -DDORMAK_SITE_DIR=$(abspath $(WEB_BUILD))
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_CMAKE) -j $(JOBS)

web-deps:
	@scripts/install-deps web
	@want=$$(sha256sum tests/web/package-lock.json | cut -d' ' -f1); \
	if [ "$$(cat $(WEB_NODE_MODULES)/.package-lock.sha256 2>/dev/null)" != "$$want" ]; then \
	  echo "web-deps: npm ci in tests/web (from the npm registry, as package-lock.json pins it)"; \
	  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) && \
	  echo "$$want" > $(WEB_NODE_MODULES)/.package-lock.sha256; \
	fi

web-test: web web-deps
	node --no-experimental-fetch $(WEB_CMAKE)/web_machine_test.js
	cd tests/web && DORMAK_SITE=$(abspath $(WEB_BUILD)) node --test

web-bench: web web-deps
	cd tests/web && DORMAK_SITE=$(abspath $(WEB_BUILD)) node bench.js
