// Keeps the Qt library non-empty while its folders fill up.
