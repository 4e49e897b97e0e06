// Placeholder until the host library has units.
