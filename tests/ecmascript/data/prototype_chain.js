// isPrototypeOf and instanceof look along the whole prototype chain; a
// function's "prototype" may be replaced, as inheritance by assignment does.
function P() {}
function Q() {}
Q.prototype = new P;
function R() {}
R.prototype = new Q;
var q = new Q, r = new R;
print(P.prototype.isPrototypeOf(q), Q.prototype.isPrototypeOf(q), Object.prototype.isPrototypeOf(q));
print(P.prototype.isPrototypeOf(r), Q.prototype.isPrototypeOf(r), R.prototype.isPrototypeOf(r));
print(R.prototype.isPrototypeOf(q), q.isPrototypeOf(r), r.isPrototypeOf(q));
print(q instanceof P, r instanceof P, r instanceof Q, q instanceof R);
P.prototype.kind = "P";
print(r.kind, q.kind, r.constructor === P);
print(delete Q.prototype, typeof Q.prototype);
