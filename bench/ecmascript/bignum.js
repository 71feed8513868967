// bench/ecmascript/bignum.js
// Integer arithmetic on arrays of numbers: big numbers as base-10000 limbs, multiplied and reduced, checked against a modular exponent.
var BASE = 10000;

function bigFromInt(n) {
    var limbs = [];
    while (n > 0) {
        limbs.push(n % BASE);
        n = Math.floor(n / BASE);
    }
    return limbs;
}

function bigMultiply(a, b) {
    var result = [];
    var length = a.length + b.length;
    for (var k = 0; k < length; k++)
        result[k] = 0;
    for (var i = 0; i < a.length; i++) {
        var carry = 0;
        var digit = a[i];
        for (var j = 0; j < b.length; j++) {
            var t = result[i + j] + digit * b[j] + carry;
            carry = Math.floor(t / BASE);
            result[i + j] = t - carry * BASE;
        }
        var p = i + b.length;
        while (carry > 0) {
            var u = result[p] + carry;
            carry = Math.floor(u / BASE);
            result[p] = u - carry * BASE;
            p++;
        }
    }
    while (result.length > 1 && result[result.length - 1] == 0)
        result.length = result.length - 1;
    return result;
}

function bigPower(base, exponent) {
    var result = [1];
    var square = bigFromInt(base);
    while (exponent > 0) {
        if (exponent % 2 == 1)
            result = bigMultiply(result, square);
        exponent = Math.floor(exponent / 2);
        if (exponent > 0)
            square = bigMultiply(square, square);
    }
    return result;
}

// The remainder of a big number by a small modulus, from the top limb down.
function bigModSmall(a, m) {
    var r = 0;
    for (var i = a.length - 1; i >= 0; i--)
        r = (r * BASE + a[i]) % m;
    return r;
}

// a * b mod m for m below 2^26 without losing bits: b is split in two 13-bit halves.
function mulMod(a, b, m) {
    var high = Math.floor(b / 8192);
    var low = b - high * 8192;
    return ((a * high % m) * 8192 + a * low) % m;
}

function powMod(base, exponent, m) {
    var result = 1 % m;
    base = base % m;
    while (exponent > 0) {
        if (exponent % 2 == 1)
            result = mulMod(result, base, m);
        base = mulMod(base, base, m);
        exponent = Math.floor(exponent / 2);
    }
    return result;
}

var checksum = 0;
var moduli = [1000003, 998244, 65521, 9999991, 33554393, 12345677];
var bases = [3, 7, 11, 12345];
for (var b = 0; b < bases.length; b++) {
    var exponent = 1200 + b * 300;
    var big = bigPower(bases[b], exponent);
    checksum = (checksum * 31 + big.length) % 1000000007;
    for (var m = 0; m < moduli.length; m++) {
        var direct = bigModSmall(big, moduli[m]);
        var fast = powMod(bases[b], exponent, moduli[m]);
        if (direct != fast)
            checksum = -1000000000;
        checksum = (checksum * 31 + direct) % 1000000007;
    }
    var limbSum = 0;
    for (var i = 0; i < big.length; i++)
        limbSum += big[i];
    checksum = (checksum + limbSum) % 1000000007;
}
for (var r = 0; r < 2000; r++)
    checksum = (checksum + powMod(r + 2, 1000000 + r, 33554393)) % 1000000007;
print(checksum);
