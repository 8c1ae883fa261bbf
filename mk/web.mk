# The browser build: `make web`, `make serve-web`, and its test.
