// bench/ecmascript/many_properties.js
// Adds 100,000 named properties to one object, then reads them all back.
var o = {};
for (var i = 0; i < 100000; i++)
    o["key" + i] = i;
var sum = 0;
for (var j = 0; j < 100000; j += 1)
    sum += o["key" + j];
var count = 0;
for (var name in o)
    count++;
print(count, sum);
