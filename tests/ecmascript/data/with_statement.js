// with needs an object even when its body is empty.
var cases = [
    function () { with (undefinedName) {} },
    function () { with (null); },
    function () { with (undefined) {} },
];
for (var i = 0; i < 3; i++) {
    try {
        cases[i]();
        print(i, "ran");
    } catch (e) {
        print(i, "threw");
    }
}
var o = {x: "inside"};
with (o) {}
with (o) print(x);
