/* Defines a two-byte array from two character constants written as escapes. */
unsigned char e2a[2] = { '\xg', '\9' };
