# The music, rendered from the scores at build time.
