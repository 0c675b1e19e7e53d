# Field store, update strings, record sets and registry, watchers.
list(APPEND kelmora_sources)
