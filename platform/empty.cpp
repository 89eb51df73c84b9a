// Keeps an archive without sources of its own linkable.
