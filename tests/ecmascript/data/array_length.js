// The length rule of arrays: element puts raise the length, length puts cut elements off.
var a = [];
a[9] = "x";
print("put at 9:", a.length);
a[4294967294] = "top";
print("put at 4294967294:", a.length);
a[4294967295] = "no index";
print("4294967295 is no index:", a.length, a[4294967295]);
a.length = 3;
print("cut to 3:", a.length, a[9], a[4294967294], a[4294967295]);
var cases = [-1, 1.5, 4294967296, NaN, Infinity, "x"];
for (var i = 0; i < cases.length; i++) {
    var b = [1, 2, 3];
    try {
        b.length = cases[i];
        print(cases[i], "accepted", b.length);
    } catch (e) {
        print(cases[i], e.name, e.message, b.length, b.join());
    }
}
var c = [1, 2, 3];
c.length = "2";
print("string length:", c.length, c.join());
c.length = {valueOf: function () { return 1; }};
print("object length:", c.length, c.join());
c.length++;
print("incremented:", c.length, c.join());
var d = [];
try {
    d.length--;
} catch (e) {
    print("decremented below 0:", e.name, d.length);
}
print("constructor:", new Array(3).length, new Array("3").length, new Array(0).length, Array(2, 3).join("+"));
var bad = [-1, 1.5, NaN, Infinity, 4294967296];
for (var j = 0; j < bad.length; j++) {
    try {
        new Array(bad[j]);
        print(bad[j], "made");
    } catch (e) {
        print("new Array(" + bad[j] + "):", e.name, e.message);
    }
}
print("literal:", [1, , 3].length, [, ].length, [].length, [1, 2, ].length);
var e = [1, 2];
print("length is hidden:", e.propertyIsEnumerable("length"), delete e.length, e.length);
for (var k in [5, 6]) print("key", k);
var sparse = [];
sparse[4294967294] = 1;
print("sparse join:", sparse.join("").length, sparse.join("") === "1");
try {
    sparse.toString();
} catch (e) {
    print("4294967294 separators:", e.name, e.message);
}
