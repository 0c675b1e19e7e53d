-- Tables the driver's PostgreSQL tests read.
create table T(a integer, b text);
insert into T values (1, 'x');
