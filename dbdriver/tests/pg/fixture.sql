-- Tables the driver's PostgreSQL tests read.
create table T(a integer, b text);
insert into T values (1, 'x');
create table "order"(k integer);
insert into "order" values (7);
create table "a b"(v text);
insert into "a b" values ('z');
