// A regular-expression literal that does not compile is a syntax error where it stands.
print("not printed");
var ok = /a+/;
var bad = /a(/;
