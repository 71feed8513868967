// RegExp objects: construction, flags, source, literals as written, bad patterns and the step limit.
var r = new RegExp("a", "gim");
print(r, r.source, r.global, r.ignoreCase, r.multiline, r.lastIndex);
print(new RegExp("a", "").toString(), new RegExp().source === "", new RegExp(undefined).exec("x")[0] === "");
print(/a\/b[/]/gi, /a\/b[/]/gi.source, String(/x/m), RegExp.prototype.toString.call(/[/]/));
var g = /a/g;
print(RegExp(g) === g, new RegExp(g) === g, new RegExp(g).source, new RegExp(g).global);
print(typeof RegExp.prototype.exec, RegExp.prototype.source === "", RegExp.length);
print((function () { return /a\/b[/]/gi; }).toString().indexOf("/a\\/b[/]/gi") >= 0);
var literal = function () { return /x/g; };
print("a literal is one object:", literal() === literal());
var bad = [["(", ""], ["a)", ""], ["[a", ""], ["*a", ""], ["a**", ""], ["a{2,1}", ""], ["\\", ""], ["(?<a>)", ""],
           ["^*", ""], ["(a)\\2", ""], ["a", "x"], ["a", "gg"], ["a", "G"]];
for (var i = 0; i < bad.length; i++) {
    try {
        new RegExp(bad[i][0], bad[i][1]);
        print("compiled", bad[i][0], bad[i][1]);
    } catch (e) {
        print(e.name, e.message);
    }
}
try {
    new RegExp(/a/, "g");
} catch (e) {
    print("flags with a RegExp:", e.name, e.message);
}
var wrong = [function () { RegExp.prototype.exec.call({}, "a"); }, function () { RegExp.prototype.test.call(1, "a"); },
             function () { RegExp.prototype.toString.call("x"); }];
for (var j = 0; j < wrong.length; j++) {
    try {
        wrong[j]();
    } catch (e) {
        print(e.name, e.message);
    }
}
print("missing argument is undefined:", /undefined/.test(), /a/.exec("b", "extra"));
// Exponential backtracking stops at the step limit with a catchable error.
var s = "";
for (var k = 0; k < 40; k++) s += "a";
try {
    /(a+)+b/.exec(s);
    print("finished");
} catch (e) {
    print(e.name, e.message);
}
// A long subject matches without deep recursion.
var piece = "", subject = "";
for (var q = 0; q < 50; q++) piece += "ab";
for (var n = 0; n < 1000; n++) subject += piece;
print(subject.length, /^(a|b)*$/.test(subject), /^(a|b)*$/.test(subject + "c"));
print("after a NUL:", /b/.test("a\0b"), /a\0b/.exec("xa\0b").index);
