   MEMBER('ventas.clw')

!region File Declaration
Clientes             FILE,DRIVER('MSSQL'),OWNER(GLO:Conexion),NAME('dbo.Clientes'),PRE(CLI),BINDABLE,THREAD !Maestro
CLI:PK_Clientes          KEY(CLI:Codigo),NAME('PK_Clientes'),NOCASE,OPT,PRIMARY
CLI:PorAlta              KEY(-CLI:FechaAlta,+CLI:Codigo),DUP,NOCASE
CLI:PorNombre            KEY(CLI:RazonSocial),DUP,NOCASE
Record                   RECORD,PRE()
Codigo                      LONG,NAME('codigo')
RazonSocial                 STRING(60),NAME('razon_social')
Domicilio                   GROUP,PRE(DOM)
Calle                         STRING(40)
Numero                        STRING(6)
Ubicacion                     GROUP,PRE(UBI)
Localidad                       LONG
Provincia                       SHORT
                              .
                            .
Telefonos                   STRING(20),DIM(3)
FechaAlta                   LONG
FechaAlta_Grupo             GROUP,OVER(FechaAlta)
FechaAlta_Dia                 BYTE
FechaAlta_Mes                 BYTE
FechaAlta_Anio                SHORT
                            END
Observaciones               STRING(200),NAME('obs')           !Texto libre
                         END
                     END

Parametros           FILE,DRIVER('TOPSPEED'),NAME('Param.tps'),PRE(PAR),EXTERNAL(''),DLL(dll_mode),THREAD
PAR:PorClave             KEY(PAR:Clave),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Clave                       STRING(20)
Valor                       STRING(255)
                         END
                     END

Movimientos          FILE,DRIVER('TOPSPEED','/TSSLOW=ON'),NAME('Movim!.tps'),PRE(MOV),CREATE,BINDABLE,THREAD
MOV:PorFecha             KEY(-MOV:Fecha,-MOV:Hora,MOV:Numero),DUP,NOCASE
MOV:PorNumero            KEY(MOV:Numero),NOCASE,OPT,PRIMARY
MOV:Nota                 MEMO(2000)
Record                   RECORD,PRE()
Numero                      LONG
Fecha                       LONG
Hora                        LONG
Importe                     DECIMAL(14,2)
Concepto                    STRING(40),   |  !continued
                              NAME('concepto')
                         END
                     END

Auditoria            FILE,DRIVER('TOPSPEED'),PRE(AUD),CREATE,THREAD
AUD:PorFecha             KEY(AUD:Fecha),DUP
Record                   RECORD,PRE()
Fecha                       LONG
Usuario                     STRING(20)
Accion                      STRING(1)
                         END
                     END
!endregion
