# make play: build the game and run it in this terminal, with a local game server beside it.
# make server: build and run the local game server alone.
# make test: build with sanitizers and run every test.
DEB_PACKAGES := g++ cmake make pkg-config nlohmann-json3-dev libssl-dev libbz2-dev \
                libcpp-httplib-dev libsqlite3-dev libbullet-dev googletest libgtest-dev \
                libgmock-dev libbenchmark-dev python3 clang-format
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps play build server test bench check-content clean

all: build

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build/release/Makefile: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON -DQV_DEV_TOOLS=OFF

build: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON -DQV_DEV_TOOLS=OFF >/dev/null
	cmake --build build/release -j $(JOBS) --target qv qv-server

play: build
	@./tools/play.sh $(ARGS)

server: build
	./build/release/qv-server serve $(ARGS)

test: deps
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON -DQV_BENCH=OFF -DQV_DEV_TOOLS=ON >/dev/null
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest -j $(JOBS) --output-on-failure --timeout 300

check-content: build
	./build/release/qv --check-content $(ARGS)

bench: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON -DQV_DEV_TOOLS=OFF >/dev/null
	cmake --build build/release -j $(JOBS) --target qv_bench
	./build/release/qv_bench

clean:
	rm -rf build
