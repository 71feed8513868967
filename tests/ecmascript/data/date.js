// The Date constructor and methods in UTC (the tests run with TZ=UTC).
var d = new Date(2000, 0, 31, 12, 30, 15, 250);
print(d.getTime(), d.valueOf() === d.getTime(), d.getYear(), d.getFullYear(), d.getMonth(), d.getDate(), d.getDay());
print(d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds(), d.getTimezoneOffset());
print(d.toString(), "|", d.toUTCString(), "|", d.toGMTString(), "|", d.toLocaleString());
print(new Date(99, 0, 1).getTime() === new Date(1999, 0, 1).getTime(), new Date(100, 0, 1).getFullYear());
print(Date.UTC(70, 0, 1), Date.UTC(2000), Date.UTC(), Date.UTC(2000, 0), new Date(2000, 0, 31, 24).getDate());
print(new Date(8.64e15 + 1).getTime(), new Date(NaN).getFullYear(), new Date(NaN), new Date("garbage").getTime());
print(new Date("Thu, 01 Jan 1970 00:00:10 GMT").getTime(), new Date({valueOf: function () { return 5; }}).getTime());
print(new Date(new Date(1234)).getTime(), new Date(true).getTime(), new Date(null).getTime());
var m = new Date(2001, 0, 31);
print(m.setMonth(1), m.getMonth(), m.getDate());
var s = new Date(0);
print(s.setDate(), s.getTime(), new Date(0).setHours(), new Date(0).setTime());
var y = new Date(0);
y.setYear(5);
var f = new Date(0);
f.setFullYear(5);
print(y.getFullYear(), f.getFullYear(), new Date(NaN).setFullYear(2000), new Date(NaN).setYear(2000));
var t = new Date(0);
print(t.setHours(25, 61, 61, 1001), t.setUTCMinutes(1, 2), t.setSeconds(3), t.setMilliseconds(-1));
print(t.setUTCDate(15), t.setUTCMonth(5, 2), t.setUTCFullYear(1999, 11, 31), t.setUTCHours(0));
print(Date.prototype.getTime(), Date.prototype.setTime(0), Date.prototype.getTime(), Date.prototype.getFullYear());
print(typeof Date(), typeof Date(2000, 1), typeof new Date(), Date.length, Date.parse.length, Date.UTC.length);
print(Date.parse("May 17, 2000 12:34:56"), Date.parse(), Date.parse({toString: function () { return "1 Jan 1970"; }}));
var order = "";
new Date({valueOf: function () { order += "y"; return 2000; }}, {valueOf: function () { order += "m"; return 1; }});
print("conversion order", order);
try {
    Date.prototype.getTime.call({});
} catch (e) {
    print(e.name, e.message);
}
try {
    Date.prototype.toString.call(5);
} catch (e) {
    print(e.name, e.message);
}
print(d + 1, d - 1, d < new Date(2000, 1, 1), Object.prototype.toString.call(d));
for (var name in Date.prototype) print("enumerable:", name);
