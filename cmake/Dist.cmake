# What a desktop installs besides the game: menu entry, icons, metadata, manual page.
