PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO schema_version VALUES(5);
CREATE TABLE universes (
            key TEXT PRIMARY KEY COLLATE NOCASE,
            name TEXT NOT NULL,
            position INTEGER NOT NULL
        );
INSERT INTO universes VALUES('Andromeda','Andromeda',0);
CREATE TABLE worlds (
            universe_key TEXT NOT NULL COLLATE NOCASE REFERENCES universes(key),
            world INTEGER NOT NULL,
            PRIMARY KEY (universe_key, world)
        );
INSERT INTO worlds VALUES('Andromeda',1);
CREATE TABLE accounts (
            id INTEGER PRIMARY KEY,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            name TEXT NOT NULL COLLATE NOCASE,
            password_hash TEXT NOT NULL,
            email TEXT NOT NULL DEFAULT '',
            race INTEGER NOT NULL DEFAULT 0,
            credits INTEGER NOT NULL DEFAULT 0,
            stars INTEGER NOT NULL DEFAULT 0,
            created INTEGER NOT NULL, resource_points INTEGER NOT NULL DEFAULT 0, battle_points INTEGER NOT NULL DEFAULT 0, upgrade_points INTEGER NOT NULL DEFAULT 0, alliance_id INTEGER REFERENCES alliances(id), is_rival INTEGER NOT NULL DEFAULT 0, last_active INTEGER NOT NULL DEFAULT 0, premium_until INTEGER NOT NULL DEFAULT 0, protection_until INTEGER NOT NULL DEFAULT 0, protection_count INTEGER NOT NULL DEFAULT 0, protection_month INTEGER NOT NULL DEFAULT 0, vacation_until INTEGER NOT NULL DEFAULT 0,
            UNIQUE (universe_key, world, name),
            FOREIGN KEY (universe_key, world) REFERENCES worlds(universe_key, world)
        );
INSERT INTO accounts VALUES(1,'Andromeda',1,'commander','$argon2id$v=19$m=65536,t=2,p=1$0DWWbLchxtD+SG31triIFw$KQ46C3sS/TGXesrWDiQqyHlYu1YhZo9/dr5Fla42Z28','',1,955,0,1798099305,194856,0,40,NULL,0,1798099307,1800691305,0,0,0,0);
INSERT INTO accounts VALUES(2,'Andromeda',1,'Vexa Thorn','!','',2,0,0,1798099305,184000,35,0,1,1,0,0,0,0,0,0);
INSERT INTO accounts VALUES(3,'Andromeda',1,'Orin Kade','!','',1,0,0,1798099305,142500,12,0,1,1,0,0,0,0,0,0);
INSERT INTO accounts VALUES(4,'Andromeda',1,'Sable Marr','!','',3,0,0,1798099305,97000,20,0,2,1,0,0,0,0,0,0);
INSERT INTO accounts VALUES(5,'Andromeda',1,'Teodor Quill','!','',1,0,0,1798099305,61000,4,0,NULL,1,0,0,0,0,0,0);
INSERT INTO accounts VALUES(6,'Andromeda',1,'Lyra Voss','!','',2,0,0,1798099305,38000,9,0,2,1,0,0,0,0,0,0);
INSERT INTO accounts VALUES(7,'Andromeda',1,'Juno Hale','!','',3,0,0,1798099305,12500,0,0,NULL,1,0,0,0,0,0,0);
INSERT INTO accounts VALUES(8,'Andromeda',1,'Rookie','$argon2id$v=19$m=65536,t=2,p=1$bpEUr60xpvo4Q0vk23ticg$q+5XFE9PD7oLYNDlHHB0DFGV/SS5thco3fBwC9coskg','rookie@example.org',0,50,0,1798099324,0,0,0,NULL,0,0,0,0,0,0,0);
CREATE TABLE sessions (
            token_hash TEXT PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            created INTEGER NOT NULL
        , last_used INTEGER NOT NULL DEFAULT 0);
INSERT INTO sessions VALUES('139bdb7495fcc47d3cfd582f622a5f152400925891888486090b3315504b2010',1,1798099307,1798099307);
CREATE TABLE alliances (
            id INTEGER PRIMARY KEY,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            name TEXT NOT NULL,
            UNIQUE (universe_key, world, name)
        );
INSERT INTO alliances VALUES(1,'Andromeda',1,'Iron Nebula');
INSERT INTO alliances VALUES(2,'Andromeda',1,'Quiet Suns');
CREATE TABLE planets (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            galaxy INTEGER NOT NULL,
            system INTEGER NOT NULL,
            position INTEGER NOT NULL,
            name TEXT NOT NULL,
            picture INTEGER NOT NULL,
            metal REAL NOT NULL DEFAULT 0,
            crystal REAL NOT NULL DEFAULT 0,
            gas REAL NOT NULL DEFAULT 0,
            scrap REAL NOT NULL DEFAULT 0,
            ozone REAL NOT NULL DEFAULT 100,
            is_team INTEGER NOT NULL DEFAULT 0,
            created INTEGER NOT NULL,
            settled_at INTEGER NOT NULL,
            next_raid_at INTEGER NOT NULL DEFAULT 0,
            UNIQUE (universe_key, world, galaxy, system, position)
        );
INSERT INTO planets VALUES(1,1,'Andromeda',1,1,38,4,'Homeworld',2,3426873.465631015133,2052301.4926631904673,1355530.2107416666113,4700.0,87.999683333333322821,0,1798099305,1798099324,1798109505);
INSERT INTO planets VALUES(2,1,'Andromeda',1,3,21,4,'Forge Reach',7,6395.2123144507131654,8927.8629194395562078,9420.3090877777776769,0.0,90.999577777777773237,1,1798099305,1798099324,1798102305);
INSERT INTO planets VALUES(3,1,'Andromeda',1,5,4,4,'Tidewater',15,3100.0,2600.0,11800.0,0.0,31.0,0,1798099305,1798099305,1798105905);
INSERT INTO planets VALUES(4,2,'Andromeda',1,2,25,4,'Homeworld',3,1000.0,1000.0,500.0,0.0,100.0,0,1798099305,1798099305,1798110105);
INSERT INTO planets VALUES(5,3,'Andromeda',1,3,12,4,'Homeworld',4,1000.0,1000.0,500.0,0.0,100.0,0,1798099305,1798099305,1798110105);
INSERT INTO planets VALUES(6,4,'Andromeda',1,3,49,4,'Homeworld',5,1000.0,1000.0,500.0,0.0,100.0,0,1798099305,1798099305,1798110105);
INSERT INTO planets VALUES(7,5,'Andromeda',1,4,36,4,'Homeworld',6,1000.0,1000.0,500.0,0.0,100.0,0,1798099305,1798099305,1798110105);
INSERT INTO planets VALUES(8,6,'Andromeda',1,5,23,4,'Homeworld',7,1000.0,1000.0,500.0,0.0,100.0,0,1798099305,1798099305,1798110105);
INSERT INTO planets VALUES(9,7,'Andromeda',1,1,10,4,'Homeworld',8,1000.0,1000.0,500.0,0.0,100.0,0,1798099305,1798099305,1798110105);
INSERT INTO planets VALUES(10,8,'Andromeda',1,1,47,4,'Homeworld',9,1000.0,1000.0,500.0,0.0,100.0,0,1798099324,1798099324,1798110124);
CREATE TABLE planet_buildings (
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            building_id INTEGER NOT NULL,
            level INTEGER NOT NULL,
            PRIMARY KEY (planet_id, building_id)
        ) WITHOUT ROWID;
INSERT INTO planet_buildings VALUES(1,1,9);
INSERT INTO planet_buildings VALUES(1,4,7);
INSERT INTO planet_buildings VALUES(1,6,3);
INSERT INTO planet_buildings VALUES(1,8,10);
INSERT INTO planet_buildings VALUES(1,10,2);
INSERT INTO planet_buildings VALUES(1,11,2);
INSERT INTO planet_buildings VALUES(1,13,5);
INSERT INTO planet_buildings VALUES(1,14,3);
INSERT INTO planet_buildings VALUES(1,16,1);
INSERT INTO planet_buildings VALUES(1,18,1);
INSERT INTO planet_buildings VALUES(1,19,2);
INSERT INTO planet_buildings VALUES(1,20,1);
INSERT INTO planet_buildings VALUES(1,21,1);
INSERT INTO planet_buildings VALUES(2,1,10);
INSERT INTO planet_buildings VALUES(2,4,8);
INSERT INTO planet_buildings VALUES(2,6,4);
INSERT INTO planet_buildings VALUES(2,8,12);
INSERT INTO planet_buildings VALUES(2,10,1);
INSERT INTO planet_buildings VALUES(3,1,5);
INSERT INTO planet_buildings VALUES(3,4,5);
INSERT INTO planet_buildings VALUES(3,6,8);
INSERT INTO planet_buildings VALUES(3,8,11);
INSERT INTO planet_buildings VALUES(3,13,3);
INSERT INTO planet_buildings VALUES(3,15,1);
INSERT INTO planet_buildings VALUES(4,1,1);
INSERT INTO planet_buildings VALUES(4,4,1);
INSERT INTO planet_buildings VALUES(4,8,1);
INSERT INTO planet_buildings VALUES(4,18,1);
INSERT INTO planet_buildings VALUES(5,1,1);
INSERT INTO planet_buildings VALUES(5,4,1);
INSERT INTO planet_buildings VALUES(5,8,1);
INSERT INTO planet_buildings VALUES(5,18,1);
INSERT INTO planet_buildings VALUES(6,1,1);
INSERT INTO planet_buildings VALUES(6,4,1);
INSERT INTO planet_buildings VALUES(6,8,1);
INSERT INTO planet_buildings VALUES(6,18,1);
INSERT INTO planet_buildings VALUES(7,1,1);
INSERT INTO planet_buildings VALUES(7,4,1);
INSERT INTO planet_buildings VALUES(7,8,1);
INSERT INTO planet_buildings VALUES(7,18,1);
INSERT INTO planet_buildings VALUES(8,1,1);
INSERT INTO planet_buildings VALUES(8,4,1);
INSERT INTO planet_buildings VALUES(8,8,1);
INSERT INTO planet_buildings VALUES(8,18,1);
INSERT INTO planet_buildings VALUES(9,1,1);
INSERT INTO planet_buildings VALUES(9,4,1);
INSERT INTO planet_buildings VALUES(9,8,1);
INSERT INTO planet_buildings VALUES(9,18,1);
INSERT INTO planet_buildings VALUES(10,1,1);
INSERT INTO planet_buildings VALUES(10,4,1);
INSERT INTO planet_buildings VALUES(10,8,1);
INSERT INTO planet_buildings VALUES(10,18,1);
CREATE TABLE planet_ships (
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            ship_id INTEGER NOT NULL,
            count INTEGER NOT NULL,
            PRIMARY KEY (planet_id, ship_id)
        ) WITHOUT ROWID;
INSERT INTO planet_ships VALUES(1,1,5);
INSERT INTO planet_ships VALUES(1,3,12);
INSERT INTO planet_ships VALUES(1,10,1);
INSERT INTO planet_ships VALUES(1,11,3);
INSERT INTO planet_ships VALUES(1,12,5);
INSERT INTO planet_ships VALUES(5,3,3);
CREATE TABLE planet_defences (
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            defence_id INTEGER NOT NULL,
            count INTEGER NOT NULL,
            destroyed INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (planet_id, defence_id)
        ) WITHOUT ROWID;
INSERT INTO planet_defences VALUES(1,1,5,0);
CREATE TABLE account_sciences (
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            science_id INTEGER NOT NULL,
            level INTEGER NOT NULL,
            PRIMARY KEY (account_id, science_id)
        ) WITHOUT ROWID;
CREATE TABLE ship_upgrades (
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            ship_id INTEGER NOT NULL,
            level INTEGER NOT NULL,
            PRIMARY KEY (account_id, ship_id)
        ) WITHOUT ROWID;
CREATE TABLE commander_ships (
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            number INTEGER NOT NULL,
            planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            is_dead INTEGER NOT NULL DEFAULT 0,
            level INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (account_id, number)
        ) WITHOUT ROWID;
CREATE TABLE processes (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            kind TEXT NOT NULL,
            item_id INTEGER NOT NULL,
            level INTEGER NOT NULL DEFAULT 0,
            count INTEGER NOT NULL DEFAULT 1,
            delivered INTEGER NOT NULL DEFAULT 0,
            unit_seconds INTEGER NOT NULL DEFAULT 0,
            start_at INTEGER NOT NULL,
            end_at INTEGER NOT NULL,
            metal INTEGER NOT NULL DEFAULT 0,
            crystal INTEGER NOT NULL DEFAULT 0,
            gas INTEGER NOT NULL DEFAULT 0
        );
INSERT INTO processes VALUES(1,1,1,'Andromeda',1,'buildings',10,3,1,0,0,1798099305,1798099866,900,270,0);
INSERT INTO processes VALUES(2,1,2,'Andromeda',1,'buildings',1,11,1,0,0,1798099324,1798105549,3459,864,0);
CREATE TABLE galaxy_objects (
            id INTEGER PRIMARY KEY,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            galaxy INTEGER NOT NULL,
            system INTEGER NOT NULL,
            position INTEGER NOT NULL,
            type TEXT NOT NULL,
            scrap INTEGER NOT NULL DEFAULT 0,
            gas INTEGER NOT NULL DEFAULT 0,
            strength INTEGER NOT NULL DEFAULT 0,
            last_change INTEGER NOT NULL,
            next_change INTEGER NOT NULL,
            leaving_at INTEGER NOT NULL
        );
INSERT INTO galaxy_objects VALUES(1,'Andromeda',1,1,2,13,'asteroid',25000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(2,'Andromeda',1,1,7,14,'asteroid',27500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(3,'Andromeda',1,1,12,15,'asteroid',30000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(4,'Andromeda',1,1,17,16,'asteroid',32500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(5,'Andromeda',1,1,22,13,'asteroid',35000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(6,'Andromeda',1,1,27,14,'asteroid',37500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(7,'Andromeda',1,1,32,15,'asteroid',40000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(8,'Andromeda',1,1,37,16,'asteroid',42500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(9,'Andromeda',1,1,42,13,'asteroid',45000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(10,'Andromeda',1,1,47,14,'asteroid',47500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(11,'Andromeda',1,1,3,20,'renegade',0,0,2,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(12,'Andromeda',1,1,13,21,'renegade',0,0,4,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(13,'Andromeda',1,1,23,22,'renegade',0,0,6,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(14,'Andromeda',1,1,33,23,'renegade',0,0,8,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(15,'Andromeda',1,1,43,20,'renegade',0,0,10,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(16,'Andromeda',1,2,3,13,'asteroid',25000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(17,'Andromeda',1,2,8,14,'asteroid',27500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(18,'Andromeda',1,2,13,15,'asteroid',30000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(19,'Andromeda',1,2,18,16,'asteroid',32500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(20,'Andromeda',1,2,23,13,'asteroid',35000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(21,'Andromeda',1,2,28,14,'asteroid',37500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(22,'Andromeda',1,2,33,15,'asteroid',40000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(23,'Andromeda',1,2,38,16,'asteroid',42500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(24,'Andromeda',1,2,43,13,'asteroid',45000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(25,'Andromeda',1,2,48,14,'asteroid',47500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(26,'Andromeda',1,2,5,20,'renegade',0,0,2,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(27,'Andromeda',1,2,15,21,'renegade',0,0,4,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(28,'Andromeda',1,2,25,22,'renegade',0,0,6,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(29,'Andromeda',1,2,35,23,'renegade',0,0,8,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(30,'Andromeda',1,2,45,20,'renegade',0,0,10,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(31,'Andromeda',1,3,4,13,'asteroid',25000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(32,'Andromeda',1,3,9,14,'asteroid',27500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(33,'Andromeda',1,3,14,15,'asteroid',30000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(34,'Andromeda',1,3,19,16,'asteroid',32500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(35,'Andromeda',1,3,24,13,'asteroid',35000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(36,'Andromeda',1,3,29,14,'asteroid',37500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(37,'Andromeda',1,3,34,15,'asteroid',40000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(38,'Andromeda',1,3,39,16,'asteroid',42500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(39,'Andromeda',1,3,44,13,'asteroid',45000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(40,'Andromeda',1,3,49,14,'asteroid',47500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(41,'Andromeda',1,3,7,20,'renegade',0,0,2,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(42,'Andromeda',1,3,17,21,'renegade',0,0,4,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(43,'Andromeda',1,3,27,22,'renegade',0,0,6,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(44,'Andromeda',1,3,37,23,'renegade',0,0,8,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(45,'Andromeda',1,3,47,20,'renegade',0,0,10,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(46,'Andromeda',1,4,5,13,'asteroid',25000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(47,'Andromeda',1,4,10,14,'asteroid',27500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(48,'Andromeda',1,4,15,15,'asteroid',30000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(49,'Andromeda',1,4,20,16,'asteroid',32500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(50,'Andromeda',1,4,25,13,'asteroid',35000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(51,'Andromeda',1,4,30,14,'asteroid',37500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(52,'Andromeda',1,4,35,15,'asteroid',40000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(53,'Andromeda',1,4,40,16,'asteroid',42500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(54,'Andromeda',1,4,45,13,'asteroid',45000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(55,'Andromeda',1,4,50,14,'asteroid',47500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(56,'Andromeda',1,4,9,20,'renegade',0,0,2,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(57,'Andromeda',1,4,19,21,'renegade',0,0,4,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(58,'Andromeda',1,4,29,22,'renegade',0,0,6,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(59,'Andromeda',1,4,39,23,'renegade',0,0,8,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(60,'Andromeda',1,4,49,20,'renegade',0,0,10,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(61,'Andromeda',1,5,6,13,'asteroid',25000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(62,'Andromeda',1,5,11,14,'asteroid',27500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(63,'Andromeda',1,5,16,15,'asteroid',30000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(64,'Andromeda',1,5,21,16,'asteroid',32500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(65,'Andromeda',1,5,26,13,'asteroid',35000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(66,'Andromeda',1,5,31,14,'asteroid',37500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(67,'Andromeda',1,5,36,15,'asteroid',40000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(68,'Andromeda',1,5,41,16,'asteroid',42500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(69,'Andromeda',1,5,46,13,'asteroid',45000,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(70,'Andromeda',1,5,1,14,'asteroid',47500,10000,0,1798099305,1798120905,4951699305);
INSERT INTO galaxy_objects VALUES(71,'Andromeda',1,5,11,20,'renegade',0,0,2,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(72,'Andromeda',1,5,21,21,'renegade',0,0,4,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(73,'Andromeda',1,5,31,22,'renegade',0,0,6,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(74,'Andromeda',1,5,41,23,'renegade',0,0,8,1798099305,1798185705,1798185705);
INSERT INTO galaxy_objects VALUES(75,'Andromeda',1,5,1,20,'renegade',0,0,10,1798099305,1798185705,1798185705);
CREATE TABLE fleets (
            id INTEGER PRIMARY KEY,
            account_id INTEGER REFERENCES accounts(id) ON DELETE CASCADE,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            mission TEXT NOT NULL,
            planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            from_galaxy INTEGER NOT NULL,
            from_system INTEGER NOT NULL,
            from_position INTEGER NOT NULL,
            to_galaxy INTEGER NOT NULL,
            to_system INTEGER NOT NULL,
            to_position INTEGER NOT NULL,
            target_planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            target_object_id INTEGER REFERENCES galaxy_objects(id) ON DELETE SET NULL,
            speed INTEGER NOT NULL,
            speed_motivation INTEGER NOT NULL DEFAULT 0,
            battle_rounds INTEGER NOT NULL DEFAULT 6,
            scrap_motivation INTEGER NOT NULL DEFAULT 0,
            commander_ship INTEGER,
            metal INTEGER NOT NULL DEFAULT 0,
            crystal INTEGER NOT NULL DEFAULT 0,
            gas INTEGER NOT NULL DEFAULT 0,
            scrap INTEGER NOT NULL DEFAULT 0,
            depart_at INTEGER NOT NULL,
            arrive_at INTEGER NOT NULL,
            return_at INTEGER NOT NULL,
            state TEXT NOT NULL
        );
INSERT INTO fleets VALUES(1,NULL,'Andromeda',1,'renegadeRaid',NULL,1,38,24,1,38,4,1,NULL,10,0,6,0,NULL,0,0,0,0,1798098705,1798100505,0,'outbound');
INSERT INTO fleets VALUES(2,1,'Andromeda',1,'transport',1,1,38,4,3,21,4,2,NULL,10,0,12,0,NULL,100,0,0,0,1798099313,1798102454,1798105595,'outbound');
CREATE TABLE fleet_ships (
            fleet_id INTEGER NOT NULL REFERENCES fleets(id) ON DELETE CASCADE,
            ship_id INTEGER NOT NULL,
            count INTEGER NOT NULL,
            PRIMARY KEY (fleet_id, ship_id)
        ) WITHOUT ROWID;
INSERT INTO fleet_ships VALUES(1,3,9);
INSERT INTO fleet_ships VALUES(2,1,1);
CREATE TABLE battle_reports (
            id INTEGER PRIMARY KEY,
            universe_key TEXT NOT NULL COLLATE NOCASE,
            world INTEGER NOT NULL,
            created INTEGER NOT NULL,
            galaxy INTEGER NOT NULL,
            system INTEGER NOT NULL,
            position INTEGER NOT NULL,
            attacker TEXT NOT NULL,
            defender TEXT NOT NULL,
            winner TEXT NOT NULL,
            rounds INTEGER NOT NULL,
            details TEXT NOT NULL
        , public_id TEXT);
INSERT INTO battle_reports VALUES(1,'Andromeda',1,1798005705,2,31,9,'commander','Sable Marr','attacker',3,'{"mission":"attack","attacker_ships":12,"attacker_survivors":11,"defender_units":6,"defender_survivors":0}','7f108e632ab451a70a4c876c56465c80');
INSERT INTO battle_reports VALUES(2,'Andromeda',1,1798077705,1,38,4,'Orin Kade','commander','defender',4,'{"mission":"attack","attacker_ships":20,"attacker_survivors":0,"defender_units":11,"defender_survivors":9}','9d07c4f9357bcfca98bc74fe283e3f35');
CREATE TABLE messages (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            folder INTEGER NOT NULL,
            created INTEGER NOT NULL,
            is_new INTEGER NOT NULL DEFAULT 1,
            subject TEXT NOT NULL,
            text TEXT NOT NULL,
            full_text TEXT NOT NULL
        );
INSERT INTO messages VALUES(1,1,2,1797991305,1,'Welcome to Karvost','Administration: Welcome, commander. Your three planets await your orders.','Administration: Welcome, commander. Your three planets await your orders.');
INSERT INTO messages VALUES(2,1,1,1798027305,1,'A word from Vexa Thorn','Vexa Thorn: Your mines hum loud enough to hear from Iron Nebula space. Keep them humming.','Vexa Thorn: Your mines hum loud enough to hear from Iron Nebula space. Keep them humming.');
INSERT INTO messages VALUES(3,1,1,1798081305,1,'Orin Kade','Orin Kade: Next time my fighters will not turn back.','Orin Kade: Next time my fighters will not turn back.');
INSERT INTO messages VALUES(4,1,4,1798070505,1,'Fleet back home','Your transport fleet is back from 1:17:6 with 1200 metal and 800 crystal.','Your transport fleet is back from 1:17:6 with 1200 metal and 800 crystal.');
INSERT INTO messages VALUES(5,1,7,1797994905,1,'Store purchase','1000 credits were added to your account to start with.','1000 credits were added to your account to start with.');
INSERT INTO messages VALUES(6,1,9,1798056105,1,'Achievement','You reached 100 ranking points.','You reached 100 ranking points.');
INSERT INTO messages VALUES(7,1,3,1798005705,1,'Combat at 2:31:9','commander against Sable Marr at 2:31:9: 3 rounds, won by commander. ','commander against Sable Marr at 2:31:9: 3 rounds, won by commander. <a href="/battleReport.php?id=7f108e632ab451a70a4c876c56465c80">Report</a>');
INSERT INTO messages VALUES(8,1,3,1798077705,1,'Combat at 1:38:4','Orin Kade against commander at 1:38:4: 4 rounds, won by commander. ','Orin Kade against commander at 1:38:4: 4 rounds, won by commander. <a href="/battleReport.php?id=9d07c4f9357bcfca98bc74fe283e3f35">Report</a>');
INSERT INTO messages VALUES(9,1,7,1798099324,1,'Store purchase','A resource package for Homeworld for 45 credits.','A resource package for Homeworld for 45 credits.');
INSERT INTO messages VALUES(10,8,2,1798099324,1,'Welcome to Karvost','Your homeworld is ready, commander. Build up its mines, keep an eye on its ozone and choose your race.','Your homeworld is ready, commander. Build up its mines, keep an eye on its ozone and choose your race.');
CREATE TABLE purchases (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            action TEXT NOT NULL,
            package INTEGER NOT NULL DEFAULT 0,
            credits INTEGER NOT NULL DEFAULT 0,
            planet_id INTEGER REFERENCES planets(id) ON DELETE SET NULL,
            created INTEGER NOT NULL
        );
INSERT INTO purchases VALUES(1,1,'buyResources',1,45,1,1798099324);
CREATE TABLE capsules (
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            kind INTEGER NOT NULL,
            count INTEGER NOT NULL DEFAULT 0,
            granted_day INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (account_id, kind)
        ) WITHOUT ROWID;
INSERT INTO capsules VALUES(1,1,1,20811);
INSERT INTO capsules VALUES(1,2,1,20811);
INSERT INTO capsules VALUES(1,3,1,20811);
CREATE TABLE recycling_batches (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            scrap INTEGER NOT NULL,
            metal INTEGER NOT NULL,
            crystal INTEGER NOT NULL,
            gas INTEGER NOT NULL,
            start_at INTEGER NOT NULL,
            ready_at INTEGER NOT NULL,
            drop_at INTEGER NOT NULL
        );
INSERT INTO recycling_batches VALUES(1,1,1,1000,400,240,160,1798027305,1798063305,1798149705);
INSERT INTO recycling_batches VALUES(2,1,1,600,192,192,96,1798095705,1798117305,1798203705);
INSERT INTO recycling_batches VALUES(3,1,1,100,40,24,16,1798099324,1798102924,1798189324);
CREATE TABLE repair_batches (
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            planet_id INTEGER NOT NULL REFERENCES planets(id) ON DELETE CASCADE,
            unit_kind TEXT NOT NULL,
            unit_id INTEGER NOT NULL,
            count INTEGER NOT NULL,
            credits INTEGER NOT NULL,
            created INTEGER NOT NULL,
            expires_at INTEGER NOT NULL
        );
INSERT INTO repair_batches VALUES(1,1,1,'ship',3,6,2,1798077705,1798336905);
INSERT INTO repair_batches VALUES(2,1,1,'defence',1,2,1,1798077705,1798336905);
INSERT INTO repair_batches VALUES(3,1,2,'ship',1,1,1,1798077705,1798336905);
CREATE TABLE news (
            id INTEGER PRIMARY KEY,
            universe_key TEXT COLLATE NOCASE,
            created INTEGER NOT NULL,
            title TEXT NOT NULL,
            content TEXT NOT NULL
        );
INSERT INTO news VALUES(1,NULL,1798099305,'Welcome to Karvost','<p>Welcome to the Karvost demo universe, commander!<br />Register in any world, found your homeworld, build up its mines and mind its ozone.<br />Renegades raid the worlds from time to time: watch the countdown on your home screen.</p>');
CREATE INDEX sessions_by_account ON sessions(account_id);
CREATE INDEX planets_by_account ON planets(account_id, id);
CREATE INDEX processes_due ON processes(universe_key, world, end_at);
CREATE INDEX processes_by_account ON processes(account_id, kind, start_at);
CREATE INDEX galaxy_objects_at ON galaxy_objects(universe_key, world, galaxy, system, position);
CREATE INDEX fleets_due ON fleets(universe_key, world, state, arrive_at);
CREATE INDEX fleets_by_account ON fleets(account_id);
CREATE INDEX fleets_by_target ON fleets(target_planet_id);
CREATE INDEX messages_by_folder ON messages(account_id, folder, created);
CREATE INDEX recycling_by_account ON recycling_batches(account_id, id);
CREATE INDEX repair_by_planet ON repair_batches(planet_id, id);
CREATE INDEX planets_raid_due ON planets(universe_key, world, next_raid_at);
CREATE INDEX sessions_by_last_use ON sessions(last_used);
CREATE UNIQUE INDEX battle_reports_by_public_id ON battle_reports(public_id);
CREATE INDEX recycling_drops ON recycling_batches(drop_at);
CREATE INDEX repair_expiries ON repair_batches(expires_at);
COMMIT;
