# Entry points of the Morvantile repository. See README.md.
SHELL := /bin/bash
ROOT := $(abspath .)
BUILD := $(ROOT)/build
BIN := $(BUILD)/bin
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
WEB_DIST := $(ROOT)/web/app/dist
# Where the desktop program finds the API; the web build and the shell must agree.
WEB_ORIGIN ?= http://127.0.0.1:8787
export MORVANTILE_WEB_ORIGIN := $(WEB_ORIGIN)

.PHONY: deps build build-web build-desktop build-desktop-test build-server run test bench package clean

deps:
	@scripts/install-deps

# Web application first: the desktop program embeds its build output.
build: deps build-web build-desktop build-server

build-web:
	@if [ -f web/app/package.json ]; then cd web/app && npm run --silent build; fi

build-desktop: build-web
	@cmake -S desktop -B $(BUILD)/desktop $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DMORVANTILE_WEB_DIST=$(WEB_DIST) -DMORVANTILE_WEB_ORIGIN=$(WEB_ORIGIN) -DMORVANTILE_BIN_DIR=$(BIN) >/dev/null
	@cmake --build $(BUILD)/desktop --parallel $(JOBS) --target morvantile

# The test build of the shell: unit tests, and automation on for WebDriver. One
# build compiles the shell once for every program of it: the product around
# the web application (build/desktop-test/bin) and its twin around the desktop
# integration suite's fixture site, with a loopback web origin that the suite
# serves itself (build/desktop-test/it/bin).
build-desktop-test: build-web
	@cmake -S desktop -B $(BUILD)/desktop-test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMORVANTILE_WEB_DIST=$(WEB_DIST) -DMORVANTILE_WEB_ORIGIN=$(WEB_ORIGIN) -DMORVANTILE_BIN_DIR=$(BUILD)/desktop-test/bin \
	  -DMORVANTILE_IT_SITE=$(ROOT)/tests/e2e/desktop/fixture-site -DMORVANTILE_IT_WEB_ORIGIN=http://127.0.0.1:47811 \
	  -DMORVANTILE_AUTOMATION=ON -DMORVANTILE_TESTS=ON >/dev/null
	@cmake --build $(BUILD)/desktop-test --parallel $(JOBS)

build-server:
	@if [ -f server/CMakeLists.txt ]; then \
	  cmake -S server -B $(BUILD)/server $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DMORVANTILE_BIN_DIR=$(BIN) -DMORVANTILE_TESTS=ON >/dev/null && \
	  cmake --build $(BUILD)/server --parallel $(JOBS); fi

run: build
	@scripts/run-local

test: deps build-web build-desktop-test build-server
	@scripts/run-tests

bench: build build-desktop-test
	@bench/run

# Release packages in build/packages: the desktop program's .deb and
# AppImage-kind file, and the server's .deb (scripts/package-all). A release
# build names its update manifest and signing key, e.g.
#   make package UPDATER_ENDPOINT=https://host/path/latest.json UPDATER_PUBKEY="$(base64 -w0 release.pub)"
package: deps build-web
	@WEB_DIST='$(WEB_DIST)' WEB_ORIGIN='$(WEB_ORIGIN)' PACKAGES='$(BUILD)/packages' JOBS='$(JOBS)' \
	  UPDATER_ENDPOINT='$(UPDATER_ENDPOINT)' UPDATER_PUBKEY='$(UPDATER_PUBKEY)' scripts/package-all

clean:
	rm -rf $(BUILD) web/app/dist
