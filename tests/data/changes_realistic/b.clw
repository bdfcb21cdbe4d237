   MEMBER('ventas.clw')

!region File Declaration
Clientes             FILE,DRIVER('MSSQL'),OWNER(GLO:Conexion),NAME('dbo.Clientes'),PRE(CLI),BINDABLE,THREAD !Maestro de clientes
CLI:PK_Clientes          KEY(CLI:Codigo),NAME('PK_Clientes'),NOCASE,OPT,PRIMARY
CLI:PorAlta              KEY(-CLI:FechaAlta,-CLI:Codigo),DUP,NOCASE
CLI:PorNombre            KEY(CLI:RazonSocial),DUP,NOCASE,OPT
CLI:PorCUIT              KEY(CLI:CUIT),DUP,NOCASE
Record                   RECORD,PRE()
Codigo                      LONG,NAME('codigo')
RazonSocial                 STRING(80),NAME('razon_social')
CUIT                        STRING(13)
Domicilio                   GROUP,PRE(DOM)
Calle                         STRING(40)
Numero                        STRING(6)
Piso                          STRING(4)
Ubicacion                     GROUP,PRE(UBI)
Localidad                       LONG
Provincia                       SHORT
                              END
                            END
Telefonos                   STRING(20),DIM(4)
FechaAlta                   LONG
FechaAlta_Grupo             GROUP,OVER(FechaAlta)
FechaAlta_Dia                 BYTE
FechaAlta_Mes                 BYTE
FechaAlta_Anio                SHORT
                            .
Observaciones               STRING(200),NAME('obs')
                         END
                     END

Parametros           FILE,DRIVER('TOPSPEED'),NAME('Param.tps'),PRE(PAR),EXTERNAL(''),THREAD
PAR:PorClave             KEY(PAR:Clave),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Clave                       STRING(20)
Valor                       STRING(255)
                         END
                     END

Movimientos          FILE,DRIVER('TOPSPEED','/TSSLOW=ON'),NAME('Movim!.tps'),PRE(MOV),CREATE,BINDABLE,THREAD
MOV:PorFecha             KEY(-MOV:Fecha,-MOV:Hora,MOV:Numero),DUP,NOCASE
MOV:PorNumero            KEY(MOV:Numero),NOCASE,OPT,PRIMARY
MOV:Nota                 MEMO(4000)
MOV:Adjunto              BLOB,BINARY
Record                   RECORD,PRE()
Numero                      LONG
Hora                        LONG
Fecha                       LONG
Importe                     DECIMAL(16,2)
Concepto                    STRING(40),NAME('concepto')
                         END
                     END

Cajas                FILE,DRIVER('TOPSPEED'),PRE(CAJ),CREATE,THREAD
CAJ:PorNumero            KEY(CAJ:Numero),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Numero                      SHORT
Saldo                       DECIMAL(14,2)
                         END
                     END
!endregion
