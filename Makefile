# Scrub In: the two commands a fresh machine needs are `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=
# Extra cache settings for the debug, sanitizer and web configurations (.ci/run sets them).
SCRUBIN_CMAKE_ARGS ?=

.PHONY: deps run install test test-sanitize lint bench fuzz fuzz-smoke clean web serve-web test-web

deps:
	@scripts/install-deps

run: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target scrubin -j $(JOBS)
	@build/release/scrubin $(ARGS)

# The game, its assets, a desktop entry and its icon under PREFIX (bin/, share/scrubin/assets,
# share/applications, share/icons).
PREFIX ?= $(HOME)/.local
install: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target scrubin -j $(JOBS)
	@cmake --install build/release --prefix "$(PREFIX)" >/dev/null
	@echo "Installed scrubin under $(PREFIX) (run $(PREFIX)/bin/scrubin)"

# The build's progress and the tests' in a line each, every failure on a line of its own, then
# ctest's summary (its full output: build/debug/Testing/Temporary/LastTest.log). VERBOSE=1 shows
# every step and every test.
VERBOSE ?=
QUIET_BUILD := $(if $(VERBOSE),,scripts/quiet build)
QUIET_TEST := $(if $(VERBOSE),,scripts/quiet test)
test: deps
	@cmake --preset debug $(SCRUBIN_CMAKE_ARGS) >/dev/null
	@$(QUIET_BUILD) cmake --build --preset debug -j $(JOBS)
	@$(QUIET_TEST) ctest --preset debug -j $(JOBS)
	@if command -v chromium >/dev/null 2>&1 && { [ -d build/web ] || command -v emcc >/dev/null 2>&1; }; then \
		$(MAKE) --no-print-directory test-web; fi

test-sanitize: deps
	@cmake --preset asan $(SCRUBIN_CMAKE_ARGS) >/dev/null
	@$(QUIET_BUILD) cmake --build --preset asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		$(QUIET_TEST) ctest --preset asan -j $(JOBS)

# clang-tidy over the sources and the tree's headers, the clang-format check and the layering rule;
# fails on any warning (CI runs it). Needs only a configured debug build, not a built one.
lint: deps
	@cmake --preset debug >/dev/null
	@JOBS=$(JOBS) scripts/lint

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS seconds, from its seeds in fuzz/corpus (CI runs this). Inputs
# it finds are kept in build/fuzz/corpus for the next run; a crash leaves its input in build/fuzz.
FUZZ_SECONDS ?= 5
FUZZ_TARGETS := save_decoder_fuzz scene_loader_fuzz
fuzz-smoke: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p build/fuzz/corpus/$$t; \
		if ! (cd build/fuzz && fuzz/$$t -max_total_time=$(FUZZ_SECONDS) corpus/$$t ../../fuzz/corpus/$$t >fuzz-$$t.log 2>&1); then \
			tail -n 40 build/fuzz/fuzz-$$t.log; echo "fuzz: $$t failed (build/fuzz/fuzz-$$t.log)"; exit 1; fi; \
		echo "fuzz: $$t $$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' build/fuzz/fuzz-$$t.log)"; \
	done

# The game for phone browsers: build/web/site/, the folder a static host serves (see README).
web:
	@scripts/install-web-deps
	@cmake --preset web $(SCRUBIN_CMAKE_ARGS) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

# Serves build/web/site on 127.0.0.1:8080 as a static host should (caching, compression);
# SERVE_ARGS="--host 0.0.0.0" also serves it to your network.
serve-web:
	@scripts/serve-web $(SERVE_ARGS)

# The web build in headless chromium at a phone's size (see web/test/).
test-web: web
	@cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent
	@cd web && node --test test/browser.test.mjs

clean:
	@rm -rf build
