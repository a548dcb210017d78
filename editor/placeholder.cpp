// Filled as the editor grows.
