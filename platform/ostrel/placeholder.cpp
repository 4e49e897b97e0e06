// Defines an empty function that takes no arguments, returns nothing and does nothing.
void ostrel_placeholder_() {}
