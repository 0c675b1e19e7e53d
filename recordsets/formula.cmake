# Expression parser core, the three grammars, parse trees and built-in functions.
list(APPEND kelmora_sources)
