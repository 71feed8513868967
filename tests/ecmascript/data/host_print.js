// The host's print: every argument converted to text, blanks between, a line end.
print();
print("one");
print(1, 2.5, -0, 1e21, NaN, true, null, undefined);
var o = new Object();
print(o);
o.toString = function () { return "custom text"; };
print(o, "and", o);
var calls = 0;
var counted = new Object();
counted.toString = function () { calls++; return "converted"; };
print(counted, 1, counted);
print(calls, typeof print, print.length);
print(print);
var r = print("returns");
print(typeof r);
