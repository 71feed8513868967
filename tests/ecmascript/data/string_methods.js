// String constructor and text methods at their edges: missing arguments, NaN and infinite positions, bytes above 127.
print("[" + String() + "]", String(null), String(undefined), String(12.5), String({toString: function () { return "o"; }}));
var w = new String(5);
print(typeof w, w.length, w.valueOf(), w.toString(), w == "5", Object.prototype.toString.call(w));
print(String.prototype.toString.call("plain"), String.length, "abc".length);
var nonString = [5, true, {}];
for (var i = 0; i < nonString.length; i++) {
    try {
        String.prototype.valueOf.call(nonString[i]);
    } catch (e) {
        print("valueOf on", typeof nonString[i] + ":", e.name, e.message);
    }
}
print("charAt:", "ab".charAt(), "ab".charAt(NaN), "ab".charAt(1.9), "[" + "ab".charAt(-1) + "]", "[" + "ab".charAt(2) + "]",
      "[" + "ab".charAt(Infinity) + "]");
print("charCodeAt:", "ab".charCodeAt(), "ab".charCodeAt(5), "\xe9".charCodeAt(0), "\xff".charCodeAt(0), "\0".charCodeAt(0));
var s = "abc";
print("concat:", s.concat(), s.concat(1, null, undefined), s, "".concat.call(12, 3));
print("indexOf:", "has undefined in it".indexOf(), "abc".indexOf(""), "abc".indexOf("", 9), "abc".indexOf("c", 5),
      "abcabc".indexOf("c", -3), "abc".indexOf("bc", 1.5), "abc".indexOf("abcd"));
print("lastIndexOf:", "abcabc".lastIndexOf("c"), "abcabc".lastIndexOf("c", NaN), "abcabc".lastIndexOf("a", -5),
      "abcabc".lastIndexOf("c", 4), "abc".lastIndexOf(""), "abc".lastIndexOf("", 1), "ab".lastIndexOf("abc"));
print("slice:", "abcde".slice(-3), "abcde".slice(2, -1), "[" + "abcde".slice(3, 1) + "]", "abc".slice(0, Infinity),
      "abc".slice(-Infinity, 2), "abc".slice(NaN), "abc".slice());
print("substring:", "abcde".substring(3, 1), "abcde".substring(1, 3), "abc".substring(-5, NaN), "abc".substring(1),
      "abc".substring(NaN, Infinity));
print("substr:", "abcde".substr(-3, 2), "abcde".substr(1), "[" + "abc".substr(1, 0) + "]", "[" + "abc".substr(1, -1) + "]",
      "[" + "abc".substr(1, NaN) + "]", "abc".substr(NaN, Infinity), "abc".substr(-10, 2));
print("case:", "Hello, World".toUpperCase(), "Hello, World".toLowerCase(), escape("\xc0\xde\xe9\xfe".toLowerCase()),
      escape("\xe0\xfe\xc9".toUpperCase()), escape("\xdf\xff\xb5\xd7\xf7".toUpperCase()),
      escape("\xdf\xff\xb5\xd7\xf7".toLowerCase()), "ABC".toLocaleLowerCase(), "abc".toLocaleUpperCase());
print("generic this:", String.prototype.charAt.call(123, 1), String.prototype.slice.call(true, 1),
      String.prototype.indexOf.call({toString: function () { return "xyz"; }}, "z"));
print("fromCharCode:", String.fromCharCode(97, 98, 99), String.fromCharCode().length, escape(String.fromCharCode(233)));
var order = "";
var probe = {toString: function () { order += "t"; return "p"; }, valueOf: function () { order += "v"; return 1; }};
print("string arguments use toString:", "xpy".indexOf(probe), "abc".charAt(probe), order);
print("+= builds:", (function () { var t = ""; for (var k = 0; k < 5; k++) t += k; return t; })());
var shared = "ab";
var other = shared;
other += "c";
print("+= leaves other holders alone:", shared, other);
