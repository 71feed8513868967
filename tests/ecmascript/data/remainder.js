// tests/ecmascript/data/remainder.js
// The remainder operator over integers, signed zeros, fractions, the 32-bit limits, NaN and the infinities.
var xs = [7, -7, 0, -0, 6, -6, 2147483647, -2147483648, 5.5, -5.5, 1e10, NaN, Infinity, -Infinity, 3];
var ys = [3, -3, 2, -2, 1, -1, 0, -0, 2147483647, -2147483648, 0.5, NaN, Infinity, 7];
var out = [];
for (var i = 0; i < xs.length; i++)
    for (var j = 0; j < ys.length; j++) {
        var m = xs[i] % ys[j];
        out.push(m === 0 ? (1 / m > 0 ? "+0" : "-0") : String(m));
    }
print(out.join(" "));
