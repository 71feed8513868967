// Number and Boolean: conversion, construction, constants and text.
print(Number(), Number("  12  "), Number("0x1F"), Number("1e3"), Number("1x"), Number(true), Number(null));
print(Number(undefined), Number(""), Number("-Infinity"));
var n = new Number(7);
print(typeof n, n + 1, n.valueOf(), n.toString(), n == 7, n === 7);
print((255).toString(16), (0).toString(2), (-5).toString(2), (2.7).toString(2), (10).toString(10.2));
print((255).toString(), (0.1).toString(), (1e21).toString(), (-0).toString(), (35).toString(36));
print((255).toLocaleString(16), (1/3).toString());
print(Number.MAX_VALUE, Number.MIN_VALUE, Number.NaN, Number.NEGATIVE_INFINITY, Number.POSITIVE_INFINITY);
Number.MAX_VALUE = 1;
print(Number.MAX_VALUE, delete Number.MIN_VALUE);
for (var k in Number) print("enumerable:", k);
try {
    Number.prototype.toString.call("5");
} catch (e) {
    print("caught", e.name, e.message);
}
try {
    (5).toString(37);
} catch (e) {
    print("caught radix", e.name, e.message);
}
print(Boolean(), Boolean(""), Boolean("0"), Boolean(0), Boolean(NaN), Boolean({}), Boolean(-1));
var b = new Boolean(false);
print(typeof b, b.toString(), b.valueOf(), b ? "object is true" : "object is false");
print(true.toString(), false.valueOf());
try {
    Boolean.prototype.valueOf.call(1);
} catch (e) {
    print("caught boolean", e.name, e.message);
}
print(Number.prototype.valueOf(), Boolean.prototype.valueOf());
