// parseInt and parseFloat on odd texts.
print(parseInt("  -0x1A"), parseInt("0777"), parseInt("08"), parseInt("1e3"), parseInt("z", 36));
print(parseInt("10", 37), parseInt("10", 1), parseInt("10", 0), parseInt("10", 2), parseInt(""), parseInt("-"));
print(parseInt(), parseInt("0x"), parseInt("\t\n 42abc"), parseInt("+7"), parseInt("12", "16"));
print(parseInt(12.75), parseInt("ff", 16), parseInt("0xff", 16), parseInt("FF", 15.6));
var sixteen = new Object();
sixteen.valueOf = function () { return 16; };
print(parseInt("20", sixteen), parseInt(sixteen));
print(parseFloat("3.5abc"), parseFloat("-Infinityx"), parseFloat("0x10"), parseFloat("abc"), parseFloat(""));
print(parseFloat("-"), parseFloat(), parseFloat("  .5e1x"), parseFloat("1e400"), parseFloat("+-1"));
print(parseFloat("1.5e+3rest"), parseFloat(true), parseFloat("-0") === 0, 1 / parseFloat("-0"));
print(isNaN("abc"), isNaN(""), isNaN(), isNaN("12"), isNaN(NaN));
print(isFinite("1e308"), isFinite("1e309"), isFinite(null), isFinite(Infinity), isFinite("x"));
