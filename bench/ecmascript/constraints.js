// bench/ecmascript/constraints.js
// An object graph with a constraint solver: variables joined by equality, scale and sum constraints of several strengths, re-planned and propagated through method calls.
function Variable(name, value) {
    this.name = name;
    this.value = value;
    this.constraints = [];
    this.determinedBy = null;
    this.stay = true;
    this.mark = 0;
}
Variable.prototype.addConstraint = function (c) {
    this.constraints.push(c);
};

function Constraint() {
}
Constraint.prototype.init = function (strength) {
    this.strength = strength;
    this.output = null;
};
Constraint.prototype.isSatisfied = function () {
    return this.output != null;
};
// Picks an output the constraint may overwrite: a variable that no stronger constraint determines.
Constraint.prototype.chooseOutput = function (mark) {
    var candidates = this.variables();
    var best = null;
    for (var i = 0; i < candidates.length; i++) {
        var v = candidates[i];
        if (v.mark == mark)
            continue;
        var owner = v.determinedBy;
        if (owner == null || owner.strength < this.strength) {
            if (best == null || (best.determinedBy != null && (owner == null || owner.strength < best.determinedBy.strength)))
                best = v;
        }
    }
    return best;
};
Constraint.prototype.satisfy = function (mark) {
    var out = this.chooseOutput(mark);
    if (out == null) {
        this.output = null;
        return null;
    }
    var previous = out.determinedBy;
    if (previous != null && previous != this)
        previous.output = null;
    this.output = out;
    out.determinedBy = this;
    out.mark = mark;
    this.execute();
    return previous;
};

function EqualityConstraint(a, b, strength) {
    this.init(strength);
    this.a = a;
    this.b = b;
    a.addConstraint(this);
    b.addConstraint(this);
}
EqualityConstraint.prototype = new Constraint();
EqualityConstraint.prototype.variables = function () {
    return [this.a, this.b];
};
EqualityConstraint.prototype.execute = function () {
    if (this.output == this.a)
        this.a.value = this.b.value;
    else
        this.b.value = this.a.value;
};

function ScaleConstraint(source, target, scale, offset, strength) {
    this.init(strength);
    this.source = source;
    this.target = target;
    this.scale = scale;
    this.offset = offset;
    source.addConstraint(this);
    target.addConstraint(this);
}
ScaleConstraint.prototype = new Constraint();
ScaleConstraint.prototype.variables = function () {
    return [this.target, this.source];
};
ScaleConstraint.prototype.execute = function () {
    if (this.output == this.target)
        this.target.value = this.source.value * this.scale + this.offset;
    else
        this.source.value = (this.target.value - this.offset) / this.scale;
};

function SumConstraint(a, b, total, strength) {
    this.init(strength);
    this.a = a;
    this.b = b;
    this.total = total;
    a.addConstraint(this);
    b.addConstraint(this);
    total.addConstraint(this);
}
SumConstraint.prototype = new Constraint();
SumConstraint.prototype.variables = function () {
    return [this.total, this.a, this.b];
};
SumConstraint.prototype.execute = function () {
    if (this.output == this.total)
        this.total.value = this.a.value + this.b.value;
    else if (this.output == this.a)
        this.a.value = this.total.value - this.b.value;
    else
        this.b.value = this.total.value - this.a.value;
};

function Planner() {
    this.mark = 0;
    this.constraints = [];
    this.propagations = 0;
}
Planner.prototype.add = function (c) {
    c.id = this.constraints.length;
    this.constraints.push(c);
};
// Satisfies every constraint from the strongest down, then walks the variables each output feeds.
Planner.prototype.solve = function () {
    this.mark++;
    var mark = this.mark;
    var ordered = this.constraints.slice(0);
    ordered.sort(function (x, y) { return y.strength - x.strength || x.id - y.id; });
    for (var i = 0; i < ordered.length; i++)
        ordered[i].output = null;
    var all = ordered;
    for (var j = 0; j < all.length; j++) {
        var c = all[j];
        var vs = c.variables();
        for (var k = 0; k < vs.length; k++)
            if (vs[k].determinedBy == c)
                vs[k].determinedBy = null;
    }
    for (var n = 0; n < ordered.length; n++)
        ordered[n].satisfy(mark);
    var satisfied = 0;
    for (var s = 0; s < ordered.length; s++)
        if (ordered[s].isSatisfied())
            satisfied++;
    return satisfied;
};
Planner.prototype.propagate = function (start) {
    var todo = [start];
    var seen = 0;
    this.mark++;
    start.mark = this.mark;
    while (todo.length > 0) {
        var v = todo.pop();
        seen++;
        for (var i = 0; i < v.constraints.length; i++) {
            var c = v.constraints[i];
            if (c.output != null && c.output != v && c.output.mark != this.mark) {
                c.execute();
                c.output.mark = this.mark;
                todo.push(c.output);
                this.propagations++;
            }
        }
    }
    return seen;
};

function buildChain(planner, length) {
    var vars = [];
    for (var i = 0; i < length; i++)
        vars.push(new Variable("v" + i, i));
    for (var j = 0; j + 1 < length; j++) {
        if (j % 3 == 0)
            planner.add(new ScaleConstraint(vars[j], vars[j + 1], 2, 1, 2 + j % 4));
        else
            planner.add(new EqualityConstraint(vars[j], vars[j + 1], 1 + j % 5));
    }
    for (var k = 0; k + 2 < length; k += 7)
        planner.add(new SumConstraint(vars[k], vars[k + 1], vars[k + 2], 1 + k % 3));
    return vars;
}

var checksum = 0;
for (var round = 0; round < 20; round++) {
    var planner = new Planner();
    var vars = buildChain(planner, 600 + round * 50);
    var satisfied = planner.solve();
    checksum = (checksum * 7 + satisfied) % 1000000007;
    for (var edit = 0; edit < 200; edit++) {
        var v = vars[(edit * 37 + round) % vars.length];
        v.value = edit * 3 + round;
        var seen = planner.propagate(v);
        checksum = (checksum * 13 + seen) % 1000000007;
        var probe = vars[(edit * 11) % vars.length].value;
        checksum = (checksum + Math.floor(Math.abs(probe) * 16) % 100000) % 1000000007;
    }
    checksum = (checksum + planner.propagations) % 1000000007;
}
print(checksum);
