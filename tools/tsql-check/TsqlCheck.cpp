// Placeholder until the grammar-check client is written.
