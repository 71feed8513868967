// A file that does not parse runs nothing.
print("not printed");
var x = (1 +;
